// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

namespace quillet {

class AboutBox;
class DateTimeTexts;
class Main;
class Uptime;

// The label texts of the "Usage Statistics" frame, each from its fixed lead text. A label is
// one sentence with its figures in it, so that a language can put them where it needs them;
// where a figure is missing, the lead text stands alone. The statistics name the system they
// run on.
namespace StatisticsText {
// Whole minutes, to the nearest; a half minute goes to the even neighbour.
quint64 UptimeMinutes(quint64 milliseconds);
// Days from the first-use date `datum` to `today`; the lead text alone when it is no date.
QString Days(const QString& datum, const DateTimeTexts& dates, const QDate& today);
QString Times(const QString& starts);
// `minutes` as "h:mm"; the lead text alone for none.
QString Total(qint64 minutes);
QString Since(quint64 uptimeMinutes);
} // namespace StatisticsText

// A stored count read as a whole number: decimals rounded, halves to even; nothing when it is
// no number.
std::optional<qint64> ReadRounded(const QString& text);

// Counts the minutes the program runs and shows the usage figures in the About dialog.
class UsageStatistics final : public QObject {
    Q_OBJECT
public:
    UsageStatistics(Main& bar, Uptime& uptime, AboutBox& about, QObject* parent = nullptr);

    void stat_tmr_Timer();
    void mnuUS_Click();

private:
    Main& bar_;
    Uptime& uptime_;
    AboutBox& about_;
};

} // namespace quillet
