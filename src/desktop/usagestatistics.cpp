#include "desktop/usagestatistics.h"

#include "bar/main.h"
#include "desktop/aboutbox.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "platform/uptime.h"
#include "store/options.h"

#include <QGroupBox>
#include <QLabel>

#include <cmath>

namespace quillet {

namespace {

qint64 FloorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::optional<qint64> ReadRounded(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    if (const qint64 whole = t.toLongLong(&ok); ok) {
        return whole;
    }
    const double d = t.toDouble(&ok);
    // Far beyond any count of minutes, and out of qint64's range as a double.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e18) {
        return std::nullopt;
    }
    return qint64(std::nearbyint(d));
}

namespace StatisticsText {

quint64 UptimeMinutes(quint64 ms) {
    const quint64 whole = ms / 60000;
    const quint64 rest = ms % 60000;
    if (rest > 30000 || (rest == 30000 && whole % 2 == 1)) {
        return whole + 1;
    }
    return whole;
}

QString Days(const QString& datum, const DateTimeTexts& dates, const QDate& today) {
    const auto first = dates.ParseDate(datum);
    if (!first) {
        return kDays;
    }
    return kDays + QString::number(DateTimeTexts::DaysBetween(*first, today)) +
           QStringLiteral(" days.");
}

QString Times(const QString& starts) {
    return kTimes + starts + QStringLiteral(" times.");
}

QString Total(qint64 t) {
    if (t == 0) {
        return kTotal;
    }
    const qint64 hours = FloorDiv(t, 60);
    return kTotal + QString::number(hours) + QLatin1Char(':') +
           QStringLiteral("%1").arg(t - 60 * hours, 2, 10, QLatin1Char('0')) +
           QStringLiteral(" [h:mm].");
}

QString Since(quint64 u) {
    return kSince + QLatin1Char('\n') + QString::number(u / 60) + QStringLiteral(" hours ") +
           QString::number(u % 60) + QStringLiteral(" minutes.");
}

} // namespace StatisticsText

UsageStatistics::UsageStatistics(Main& bar, Uptime& uptime, AboutBox& about, QObject* parent)
    : QObject(parent), bar_(bar), uptime_(uptime), about_(about) {}

void UsageStatistics::stat_tmr_Timer() {
    SettingsStore& store = *bar_.services().store;
    const qint64 minutes = ReadRounded(ReadOption(store, Option::MinutesUsed)).value_or(0);
    WriteOptionNumber(store, Option::MinutesUsed, minutes + 1);
}

void UsageStatistics::mnuUS_Click() {
    const Services& s = bar_.services();
    const SettingsStore& store = *s.store;
    const quint64 u = StatisticsText::UptimeMinutes(uptime_.Milliseconds());
    About& about = about_.Load();
    about.days->setText(
        StatisticsText::Days(ReadOption(store, Option::FirstUse), *s.dates, s.clock->Now().date()));
    about.times->setText(StatisticsText::Times(ReadOption(store, Option::StartCount)));
    about.hm->setText(StatisticsText::Since(u));
    about.h_mm->setText(
        StatisticsText::Total(ReadRounded(ReadOption(store, Option::MinutesUsed)).value_or(0)));
    about.h_mm->adjustSize();
    about.frm->show();
    about_.Show();
}

} // namespace quillet
