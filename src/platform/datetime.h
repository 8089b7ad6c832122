// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QTime>

#include <optional>

namespace quillet {

namespace detail {

// A Qt date or time format turned into a pattern we match ourselves. QLocale's own parser puts
// two-digit years in the 1900s, wants exactly as many digits as the format has letters, and in
// Qt 6.4 cannot read back some locales' AM texts or digits outside the basic plane.
struct FormatPattern {
    QRegularExpression pattern;
    QString fields; // one letter per capture: d M N(ame of month) W(eekday) y h m s a(m/pm)
    QLocale names;  // whose month and weekday names the pattern holds
    bool twoDigitYear = false;
};

// An AM or PM text we read: the locale's own and the English ones people type anywhere.
struct DayPeriod {
    QString text;
    bool pm = false;
};

} // namespace detail

// Every date and time text the program shows or reads goes through here, so that what the
// editor writes is always something the validity test and the reminder timer read back.
class DateTimeTexts final {
public:
    explicit DateTimeTexts(const QLocale& locale);
    // LC_ALL, then LC_TIME, then LANG, read afresh: QLocale::system() is fixed at first use.
    static DateTimeTexts FromEnvironment();

    const QLocale& locale() const { return locale_; }
    QString ShortDateFormat() const { return shortDateFormat_; }
    QString TimeFormat() const { return timeFormat_; }

    QString ShortDate(const QDate& date) const;
    QString LongDate(const QDate& date) const;
    QString TimeText(const QTime& time) const;

    // True when the text is a date, a time, or a date followed by a time, in any form
    // ParseDate/ParseTime accept. Surrounding blanks are ignored.
    bool IsValidDate(const QString& text) const;
    std::optional<QDate> ParseDate(const QString& text) const;
    std::optional<QTime> ParseTime(const QString& text) const;
    // A date and a time separated by one or more blanks, e.g. "12/22/2026 14:05:07".
    std::optional<QDateTime> ParseDateTime(const QString& text) const;

    bool Uses12HourClock() const { return uses12HourClock_; }

    static QString Hhmmss(const QTime& time);
    static QString HmmssAmPm(const QTime& time);
    static qint64 DaysBetween(const QDate& from, const QDate& to);
    static qint64 SecondsBetween(const QTime& from, const QTime& to);

private:
    std::optional<QTime> ParseClockDigits(const QString& text) const;

    QLocale locale_;
    QString shortDateFormat_;
    QString timeFormat_;
    bool uses12HourClock_ = false;
    QList<detail::DayPeriod> dayPeriods_;
    QRegularExpression clockPattern_;
    QList<detail::FormatPattern> dateForms_;
    QList<detail::FormatPattern> timeForms_;
};

} // namespace quillet
