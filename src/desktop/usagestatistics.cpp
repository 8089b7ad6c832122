// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <limits>

namespace quillet {

namespace {

qint64 FloorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// What a sentence that counts things picks its plural by: how many there are, whatever the
// sign, within int (days between dates of four-digit years, and hours of up-time, stay far
// inside it).
int PluralCount(qint64 n) {
    constexpr qint64 kMost = std::numeric_limits<int>::max();
    return int(n < 0 ? (n < -kMost ? kMost : -n) : qMin(n, kMost));
}

int PluralCount(quint64 n) {
    return int(qMin<quint64>(n, quint64(std::numeric_limits<int>::max())));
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
        return UsageStatistics::tr("You have been using Quillet v1.0 now for ");
    }
    // A clock set back before the first use gives a count below zero, which %n would not take.
    const qint64 days = DateTimeTexts::DaysBetween(*first, today);
    return UsageStatistics::tr("You have been using Quillet v1.0 now for %1 days.", nullptr,
                               PluralCount(days))
        .arg(days);
}

QString Times(const QString& starts) {
    // The count as stored, whatever it holds: it goes in as text, in one pass.
    return UsageStatistics::tr("Quillet v1.0 has been executed %1 times.").arg(starts);
}

QString Total(qint64 t) {
    if (t == 0) {
        return UsageStatistics::tr("Usage total time: ");
    }
    const qint64 hours = FloorDiv(t, 60);
    const QString hmm = QString::number(hours) + QLatin1Char(':') +
                        QStringLiteral("%1").arg(t - 60 * hours, 2, 10, QLatin1Char('0'));
    return UsageStatistics::tr("Usage total time: %1 [h:mm].").arg(hmm);
}

QString Since(quint64 u) {
    return UsageStatistics::tr("Linux was started since ") + QLatin1Char('\n') +
           UsageStatistics::tr("%n hours ", nullptr, PluralCount(u / 60)) +
           UsageStatistics::tr("%n minutes.", nullptr, PluralCount(u % 60));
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
