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

// The label texts of the "Usage Statistics" frame, each from its fixed lead text.
namespace StatisticsText {
inline const QString kDays = QStringLiteral("You have been using Quillet v1.0 now for ");
inline const QString kTimes = QStringLiteral("Quillet v1.0 has been executed ");
inline const QString kTotal = QStringLiteral("Usage total time: ");
// The statistics name the system they run on.
inline const QString kSince = QStringLiteral("Linux was started since ");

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
