// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/datetime.h"

#include <QScopeGuard>
#include <QtTest>

#include <ctime>
#include <initializer_list>
#include <optional>
#include <utility>

using quillet::DateTimeTexts;

namespace {

// Checks that DateTimeTexts writes dates and times in a locale's form, reads them back to the same
// value and refuses what it should not guess at. The parsers return optionals; Got() turns an
// empty one into an invalid Qt value, so one QCOMPARE covers both a wrong result and none. Most
// tests build the object from a locale in the row, while fromEnvironment() lets it choose the
// locale from the environment variables. Tests that change the time zone, the default locale or
// the environment put back what they found, because that state is shared by the whole process.
QDate Got(const std::optional<QDate>& date) {
    return date.value_or(QDate());
}

// A failed parse must not look like midnight: QTime() is invalid and differs from QTime(0, 0).
QTime Got(const std::optional<QTime>& time) {
    return time.value_or(QTime());
}

// Rows that expect a refusal hold QDateTime(), which is what an empty optional becomes here.
QDateTime Got(const std::optional<QDateTime>& dateTime) {
    return dateTime.value_or(QDateTime());
}

// Every year of the century the program lives in, with the days that trip parsers up: single
// digit day and month, the last day of the year, and the leap day where there is one.
QList<QDate> CenturyDates() {
    QList<QDate> dates;
    for (int year = 2000; year <= 2099; ++year) {
        dates << QDate(year, 1, 5) << QDate(year, 12, 22) << QDate(year, 12, 31);
        // 2000 is divisible by 400 and so a leap year, unlike 1900. With four dates a year the
        // list holds 400 dates.
        dates << (QDate::isLeapYear(year) ? QDate(year, 2, 29) : QDate(year, 2, 28));
    }
    return dates;
}

QList<QTime> EdgeTimes() {
    // The first two are written with hour 12 and AM on a 12-hour clock, and noon with hour 12 and
    // PM. 9:05:07 has single digits throughout, and 14:05:07 needs the hour shifted by 12.
    return {QTime(0, 0, 0),   QTime(0, 30, 0), QTime(9, 5, 7),   QTime(12, 0, 0),
            QTime(12, 30, 0), QTime(14, 5, 7), QTime(23, 59, 59)};
}

// The environment is process-wide; each case puts back what it found.
class EnvironmentGuard final {
public:
    // The guard keeps the name pointers, not copies of the text, so the names have to outlive it;
    // string literals do.
    explicit EnvironmentGuard(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // Unset and empty are kept apart, because qgetenv() gives an empty array for both and
            // restoring an unset variable as empty would change it.
            saved_.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                 : std::nullopt});
        }
    }
    // Being a destructor, this also runs when a failing QCOMPARE returns from the test early.
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved_) {
            Set(name, value);
        }
    }
    // Static, so a test can set a variable through it with the same meaning of "no value" that the
    // restore uses.
    static void Set(const char* name, const std::optional<QByteArray>& value) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }

private:
    QList<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// A null QByteArray in a table row means "unset", an empty one "set to nothing".
std::optional<QByteArray> EnvValue(const QByteArray& value) {
    // QByteArray() is null, while QByteArray("") is empty but not null, so a row can ask for
    // either state.
    return value.isNull() ? std::nullopt : std::optional(value);
}

} // namespace

class TestDateTime final : public QObject {
    Q_OBJECT

private slots:
    void writtenForms_data();
    void writtenForms();
    void roundTrip_data();
    void roundTrip();
    void roundTripEveryLocale_data();
    void roundTripEveryLocale();
    void twoDigitYearsAreThisCentury_data();
    void twoDigitYearsAreThisCentury();
    void acceptedDates_data();
    void acceptedDates();
    void rejectedDates_data();
    void rejectedDates();
    void acceptedTimes_data();
    void acceptedTimes();
    void rejectedTimes_data();
    void rejectedTimes();
    void dateFollowedByTime_data();
    void dateFollowedByTime();
    void timeSkippedBySpringForward();
    void twelveHourClock_data();
    void twelveHourClock();
    void fixedTimeTexts_data();
    void fixedTimeTexts();
    void fromEnvironment_data();
    void fromEnvironment();
};

// The rows share one moment, 22 December 2026, 14:05:07. A day above 12 shows the order of day and
// month, and an afternoon hour shows which clock is used.
void TestDateTime::writtenForms_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");

    QTest::newRow("C") << QLocale::c() << "d MMM yyyy"
                       << "HH:mm:ss"
                       << "22 Dec 2026"
                       << "14:05:07";
    // On the 12-hour clock 14 becomes 2, written without a leading zero because the format has a
    // single h.
    QTest::newRow("en_US") << QLocale("en_US") << "M/d/yyyy"
                           << "h:mm:ss AP"
                           << "12/22/2026"
                           << "2:05:07 PM";
    QTest::newRow("de_DE") << QLocale("de_DE") << "dd.MM.yyyy"
                           << "HH:mm:ss"
                           << "22.12.2026"
                           << "14:05:07";
    QTest::newRow("en_GB") << QLocale("en_GB") << "dd/MM/yyyy"
                           << "HH:mm:ss"
                           << "22/12/2026"
                           << "14:05:07";
    QTest::newRow("fr_FR") << QLocale("fr_FR") << "dd/MM/yyyy"
                           << "HH:mm:ss"
                           << "22/12/2026"
                           << "14:05:07";
    QTest::newRow("ja_JP") << QLocale("ja_JP") << "yyyy/MM/dd"
                           << "H:mm:ss"
                           << "2026/12/22"
                           << "14:05:07";
    // The seconds take the locale's own separator.
    QTest::newRow("fi_FI") << QLocale("fi_FI") << "d.M.yyyy"
                           << "H.mm.ss"
                           << "22.12.2026"
                           << "14.05.07";
    // The marker stands before the hour here, so AP leads the format and the written text alike.
    QTest::newRow("ko_KR marker first") << QLocale("ko_KR") << "yyyy. M. d."
                                        << "AP h:mm:ss"
                                        << "2026. 12. 22." << QString::fromUtf8("오후 2:05:07");
    // Qt 6.4 would print a literal "B" here; it is the day period.
    QTest::newRow("zh_TW day period") << QLocale("zh_TW") << "yyyy/M/d"
                                      << "APh:mm:ss"
                                      << "2026/12/22" << QString::fromUtf8("下午2:05:07");
    // Text between single quotes in a format is copied as it stands. The quotes belong to the
    // format and must not show up in the written date or time.
    QTest::newRow("bg_BG quoted words")
        << QLocale("bg_BG") << QString::fromUtf8("d.MM.yyyy' г.'")
        << QString::fromUtf8("H:mm:ss' ч.'") << QString::fromUtf8("22.12.2026 г.")
        << QString::fromUtf8("14:05:07 ч.");
}

void TestDateTime::writtenForms() {
    QFETCH(QLocale, locale);
    QFETCH(QString, dateFormat);
    QFETCH(QString, timeFormat);
    QFETCH(QString, date);
    QFETCH(QString, time);

    const DateTimeTexts texts(locale);
    // The format and the text made with it are compared separately, so a failure tells a wrong
    // pattern from a wrong rendering of the right one.
    QCOMPARE(texts.ShortDateFormat(), dateFormat);
    QCOMPARE(texts.TimeFormat(), timeFormat);
    QCOMPARE(texts.ShortDate(QDate(2026, 12, 22)), date);
    QCOMPARE(texts.TimeText(QTime(14, 5, 7)), time);
}

// These locales cover different field orders, separators, clocks and digits. They go through the
// full list of dates, where roundTripEveryLocale() takes three.
void TestDateTime::roundTrip_data() {
    QTest::addColumn<QLocale>("locale");
    for (const char* name : {"C", "en_US", "de_DE", "en_GB", "fr_FR", "ja_JP", "ko_KR", "fi_FI",
                             "ar_EG", "zh_TW", "bg_BG"}) {
        QTest::newRow(name) << QLocale(QString::fromLatin1(name));
    }
}

void TestDateTime::roundTrip() {
    QFETCH(QLocale, locale);
    const DateTimeTexts texts(locale);

    for (const QDate& date : CenturyDates()) {
        const QString written = texts.ShortDate(date);
        // The written text is the failure message, since the locale alone would not show which
        // date was refused.
        QVERIFY2(texts.IsValidDate(written), qPrintable(written));
        QCOMPARE(Got(texts.ParseDate(written)), date);
        QCOMPARE(Got(texts.ParseDate(texts.LongDate(date))), date);
        QVERIFY(texts.IsValidDate(texts.LongDate(date)));
        // The locale's own short form, two-digit year and all.
        QCOMPARE(Got(texts.ParseDate(locale.toString(date, QLocale::ShortFormat))), date);
    }
    for (const QTime& time : EdgeTimes()) {
        const QString written = texts.TimeText(time);
        QVERIFY2(texts.IsValidDate(written), qPrintable(written));
        QCOMPARE(Got(texts.ParseTime(written)), time);
        // The two fixed forms have to be readable whatever the locale, so a 24-hour locale must
        // accept AM and PM, and a 12-hour one must accept 14:05:07.
        QCOMPARE(Got(texts.ParseTime(DateTimeTexts::Hhmmss(time))), time);
        QCOMPARE(Got(texts.ParseTime(DateTimeTexts::HmmssAmPm(time))), time);
    }
    const QDate date(2026, 12, 22);
    for (const QTime& time : EdgeTimes()) {
        // What the editor shows, and what a reminder record holds.
        for (const QString& text : {texts.ShortDate(date) + u' ' + texts.TimeText(time),
                                    texts.ShortDate(date) + u' ' + DateTimeTexts::Hhmmss(time)}) {
            // The joined text must pass the validity check as well as the parser, as the two are
            // separate calls that have to agree.
            QVERIFY2(texts.IsValidDate(text), qPrintable(text));
            QCOMPARE(Got(texts.ParseDateTime(text)), QDateTime(date, time));
        }
    }
}

void TestDateTime::roundTripEveryLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QSet<QString> tags;
    // Asking for any language, script and territory returns each locale Qt has data for, so the
    // number of rows depends on the Qt in use.
    const auto all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : all) {
        QString tag = locale.name();
        // name() gives language and territory but no script, so locales that differ only in script
        // share a name. Plus signs are added until the tag is free: the second holder gets one,
        // the third two.
        while (tags.contains(tag)) {
            tag += u'+';
        }
        tags.insert(tag);
        QTest::newRow(qPrintable(tag)) << locale;
    }
}

// Locale data is where the surprises are: words around the numbers, digits of other scripts,
// direction marks, AM/PM texts Qt cannot read back. Every locale Qt knows must read its own texts.
void TestDateTime::roundTripEveryLocale() {
    QFETCH(QLocale, locale);
    const DateTimeTexts texts(locale);

    // The leap day of 2000 fails if a two-digit "00" is taken for 1900, 5 January has single
    // digits, and the last date has the highest two-digit year.
    for (const QDate& date : {QDate(2000, 2, 29), QDate(2026, 1, 5), QDate(2099, 12, 31)}) {
        QCOMPARE(Got(texts.ParseDate(texts.ShortDate(date))), date);
        QCOMPARE(Got(texts.ParseDate(texts.LongDate(date))), date);
        QCOMPARE(Got(texts.ParseDate(locale.toString(date, QLocale::ShortFormat))), date);
    }
    // Half past midnight and noon are both written with hour 12 on a 12-hour clock, so only the AM
    // or PM text tells such times apart.
    for (const QTime& time : {QTime(0, 30, 0), QTime(12, 0, 0), QTime(14, 5, 7)}) {
        QCOMPARE(Got(texts.ParseTime(texts.TimeText(time))), time);
        // The date and time texts may hold blanks of their own, so joining them with one more
        // tests where the parser splits them.
        const QString both = texts.ShortDate(QDate(2026, 12, 22)) + u' ' + texts.TimeText(time);
        QCOMPARE(Got(texts.ParseDateTime(both)), QDateTime(QDate(2026, 12, 22), time));
    }
}

void TestDateTime::twoDigitYearsAreThisCentury_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("en_US 26") << QLocale("en_US") << "12/22/26" << QDate(2026, 12, 22);
    QTest::newRow("en_US 00") << QLocale("en_US") << "1/5/00" << QDate(2000, 1, 5);
    // The highest two-digit year still belongs to this century: 99 is 2099, not 1999.
    QTest::newRow("en_US 99") << QLocale("en_US") << "12/31/99" << QDate(2099, 12, 31);
    // 1900 was no leap year: reading "00" as 1900 first loses this day altogether.
    QTest::newRow("de_DE leap day 00") << QLocale("de_DE") << "29.02.00" << QDate(2000, 2, 29);
    QTest::newRow("ko_KR") << QLocale("ko_KR") << "26. 12. 22." << QDate(2026, 12, 22);
}

void TestDateTime::twoDigitYearsAreThisCentury() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDate, expected);

    const DateTimeTexts texts(locale);
    QCOMPARE(Got(texts.ParseDate(text)), expected);
    // The same date is read again with a time behind it, because the century rule has to hold in
    // ParseDateTime() too.
    QCOMPARE(Got(texts.ParseDateTime(text + QStringLiteral(" 14:05:07"))).date(), expected);
}

void TestDateTime::acceptedDates_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    const QLocale us("en_US");
    const QLocale de("de_DE");
    const QDate dec22(2026, 12, 22);
    const QDate jan5(2026, 1, 5);
    QTest::newRow("en_US blanks around") << us << "  12/22/2026 \t" << dec22;
    QTest::newRow("en_US leading zeros") << us << "01/05/2026" << jan5;
    // In en_US this is 5 January. The en_GB row reaches the same day from "5/1/2026", so the order
    // must come from the locale and not from the numbers.
    QTest::newRow("en_US month first") << us << "1/5/2026" << jan5;
    // The ISO form is accepted next to the locale's own, here and in the German and C rows.
    QTest::newRow("en_US ISO") << us << "2026-12-22" << dec22;
    QTest::newRow("en_US long") << us << "Tuesday, December 22, 2026" << dec22;
    // Weekday and month names are matched without regard to case.
    QTest::newRow("en_US long any case") << us << "tuesday, DECEMBER 22, 2026" << dec22;
    QTest::newRow("en_US C form") << us << "22 Dec 2026" << dec22;
    QTest::newRow("de_DE no zeros") << de << "5.1.2026" << jan5;
    QTest::newRow("de_DE zeros") << de << "05.01.2026" << jan5;
    QTest::newRow("de_DE long") << de << "Dienstag, 22. Dezember 2026" << dec22;
    QTest::newRow("de_DE ISO") << de << "2026-01-05" << jan5;
    // English names are understood in a German locale as well, in the long form of the C locale.
    QTest::newRow("de_DE C long") << de << "Tuesday, 22 December 2026" << dec22;
    QTest::newRow("en_GB day first") << QLocale("en_GB") << "5/1/2026" << jan5;
    QTest::newRow("fr_FR long") << QLocale("fr_FR") << QString::fromUtf8("mardi 22 décembre 2026")
                                << dec22;
    QTest::newRow("ja_JP no zeros") << QLocale("ja_JP") << "2026/1/5" << jan5;
    QTest::newRow("ja_JP long") << QLocale("ja_JP") << QString::fromUtf8("2026年12月22日火曜日")
                                << dec22;
    QTest::newRow("C short") << QLocale::c() << "5 Jan 2026" << jan5;
    // The C locale's short form has "Dec", but the full month name in lower case is read too.
    QTest::newRow("C full month") << QLocale::c() << "22 december 2026" << dec22;
    QTest::newRow("C ISO") << QLocale::c() << "2026-12-22" << dec22;
    // Typed with Latin digits and no direction marks.
    QTest::newRow("ar_EG plain digits") << QLocale("ar_EG") << "22/12/2026" << dec22;
    QTest::newRow("bg_BG without year word") << QLocale("bg_BG") << "22.12.2026" << dec22;
    // A Russian long date normally has the month in the genitive, "декабря". The nominative form
    // used here must be understood as well.
    QTest::newRow("ru_RU standalone month")
        << QLocale("ru_RU") << QString::fromUtf8("вторник, 22 декабрь 2026 г.") << dec22;
}

void TestDateTime::acceptedDates() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDate, expected);

    const DateTimeTexts texts(locale);
    QCOMPARE(Got(texts.ParseDate(text)), expected);
    QVERIFY(texts.IsValidDate(text));
}

void TestDateTime::rejectedDates_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    const QLocale us("en_US");
    const QLocale de("de_DE");
    QTest::newRow("empty") << us << "";
    QTest::newRow("blanks") << us << "   ";
    QTest::newRow("the field's label") << us << "Date";
    QTest::newRow("garbage") << us << "12/x/2026";
    // The form is right but the day does not exist. It must be refused and not rolled over into
    // March.
    QTest::newRow("de_DE 31 February") << de << "31.02.2026";
    QTest::newRow("en_US 30 February") << us << "2/30/2026";
    QTest::newRow("en_US month 13") << us << "13/1/2026";
    // The numbers would make sense month first, but a text in another locale's order is refused,
    // not reinterpreted. The en_US row with "22.12.2026" shows the same from the other side.
    QTest::newRow("de_DE month first") << de << "12/22/2026";
    QTest::newRow("en_US day first") << us << "22.12.2026";
    // Years before 1900 are refused even when written in full.
    QTest::newRow("year before 1900") << us << "12/22/1899";
    // The rule for two-digit years must not reach the ISO form: 0026 is the year 26, not 2026.
    QTest::newRow("ISO year 26") << us << "0026-12-22";
    // A year has two or four digits. Three or five are more likely a slip of typing than a date,
    // and neither is cut or filled up.
    QTest::newRow("three-digit year") << us << "12/22/202";
    QTest::newRow("five-digit year") << us << "12/22/20261";
    QTest::newRow("ISO with junk") << us << "2026-12-22T";
    // 22 December 2026 is a Tuesday. A weekday that contradicts the date makes the whole text
    // invalid; it is not simply skipped.
    QTest::newRow("wrong weekday") << us << "Monday, December 22, 2026";
    // "Dez" is the German short name, which the C locale does not know. English names work in
    // other locales, but not the reverse.
    QTest::newRow("C unknown month") << QLocale::c() << "22 Dez 2026";
    QTest::newRow("C 29 February 2026") << QLocale::c() << "29 Feb 2026";
}

void TestDateTime::rejectedDates() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);

    const DateTimeTexts texts(locale);
    QVERIFY(!texts.ParseDate(text));
    // IsValidDate() also accepts a time or a date with a time, so this shows that the text passes
    // as none of them.
    QVERIFY(!texts.IsValidDate(text));
}

void TestDateTime::acceptedTimes_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");

    const QLocale us("en_US");
    const QLocale de("de_DE");
    QTest::newRow("en_US PM") << us << "2:05:07 PM" << QTime(14, 5, 7);
    QTest::newRow("en_US pm") << us << "2:05:07 pm" << QTime(14, 5, 7);
    QTest::newRow("en_US PM unspaced") << us << "2:05:07PM" << QTime(14, 5, 7);
    // Hour 12 is the special case of the 12-hour clock: with AM it becomes 0, and with PM it stays
    // 12.
    QTest::newRow("en_US midnight") << us << "12:00 AM" << QTime(0, 0);
    QTest::newRow("en_US noon") << us << "12:00 PM" << QTime(12, 0);
    QTest::newRow("en_US after midnight") << us << "12:30:00 am" << QTime(0, 30);
    QTest::newRow("en_US no zero") << us << "9:05" << QTime(9, 5);
    // A 24-hour time is taken in a 12-hour locale when it has no marker.
    QTest::newRow("en_US 24-hour") << us << "14:05:07" << QTime(14, 5, 7);
    QTest::newRow("en_US blanks") << us << "  09:05  " << QTime(9, 5);
    QTest::newRow("de_DE") << de << "14:05:07" << QTime(14, 5, 7);
    QTest::newRow("de_DE no zero") << de << "9:05" << QTime(9, 5);
    // The reverse holds too: an English marker is understood in a locale that writes 24-hour
    // times.
    QTest::newRow("de_DE 12-hour") << de << "2:05 pm" << QTime(14, 5);
    QTest::newRow("de_DE midnight") << de << "0:00" << QTime(0, 0);
    QTest::newRow("C 12-hour") << QLocale::c() << "11:59:59 PM" << QTime(23, 59, 59);
    // Finnish times are separated by dots, and the colon is accepted beside them. The en_US row in
    // rejectedTimes_data() shows that dots are not taken everywhere.
    QTest::newRow("fi_FI own separator") << QLocale("fi_FI") << "14.05.07" << QTime(14, 5, 7);
    QTest::newRow("fi_FI colons") << QLocale("fi_FI") << "14:05:07" << QTime(14, 5, 7);
    QTest::newRow("ko_KR marker first")
        << QLocale("ko_KR") << QString::fromUtf8("오후 2:05:07") << QTime(14, 5, 7);
    QTest::newRow("ko_KR English marker") << QLocale("ko_KR") << "2:05 PM" << QTime(14, 5);
    QTest::newRow("zh_TW day period")
        << QLocale("zh_TW") << QString::fromUtf8("上午9:05") << QTime(9, 5);
    // The locale writes its marker directly before the hour, but a blank in between does no harm.
    QTest::newRow("zh_TW marker and blank")
        << QLocale("zh_TW") << QString::fromUtf8("下午 2:05") << QTime(14, 5);
    // Its AM text "m" is how "PM" ends.
    QTest::newRow("gd_GB PM") << QLocale("gd_GB") << "2:05 PM" << QTime(14, 5);
    QTest::newRow("bg_BG hour word")
        << QLocale("bg_BG") << QString::fromUtf8("14:05 ч.") << QTime(14, 5);
    // Digits, and the marker for the afternoon, are in the locale's own script here; "2:05 PM" in
    // Latin letters is a separate case.
    QTest::newRow("ar_EG own digits")
        << QLocale("ar_EG") << QString::fromUtf8("٢:٠٥:٠٧ م") << QTime(14, 5, 7);
    QTest::newRow("en_CA dotted") << QLocale("en_CA") << "2:05:07 p.m." << QTime(14, 5, 7);
    // Qt 6.4 cannot read this AM text back with its own format.
    QTest::newRow("ee_GH morning")
        << QLocale("ee_GH") << QString::fromUtf8("ŋdi ga 9:05:07") << QTime(9, 5, 7);
}

void TestDateTime::acceptedTimes() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QTime, expected);

    const DateTimeTexts texts(locale);
    QCOMPARE(Got(texts.ParseTime(text)), expected);
    // Despite its name IsValidDate() also accepts a time that stands alone.
    QVERIFY(texts.IsValidDate(text));
}

void TestDateTime::rejectedTimes_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    const QLocale us("en_US");
    const QLocale de("de_DE");
    QTest::newRow("empty") << de << "";
    QTest::newRow("the field's label") << de << "Time";
    QTest::newRow("hour 25") << de << "25:00";
    QTest::newRow("hour 24") << de << "24:00";
    QTest::newRow("minute 61") << de << "12:61";
    // Seconds end at 59, so a leap second is refused, as QTime cannot hold one.
    QTest::newRow("second 60") << de << "14:05:60";
    // A bare number is not taken for an hour: minutes are required, seconds are not.
    QTest::newRow("hour only") << de << "9";
    QTest::newRow("no minutes") << de << "9:";
    QTest::newRow("four parts") << de << "14:05:07:01";
    QTest::newRow("garbage") << de << "9:0x";
    // With a marker the hour must lie between 1 and 12. Both 13 PM and 0 AM are refused, although
    // 13:00 and 0:30 alone would be good times.
    QTest::newRow("13 PM") << us << "13:00 PM";
    QTest::newRow("0 AM") << us << "0:30 AM";
    QTest::newRow("marker alone") << us << "PM";
    QTest::newRow("foreign separator") << us << "14.05.07";
}

void TestDateTime::rejectedTimes() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);

    const DateTimeTexts texts(locale);
    QVERIFY(!texts.ParseTime(text));
    QVERIFY(!texts.IsValidDate(text));
}

void TestDateTime::dateFollowedByTime_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    const QLocale us("en_US");
    const QDateTime at(QDate(2026, 12, 22), QTime(14, 5, 7));
    const QDateTime atMinute(QDate(2026, 12, 22), QTime(14, 5));
    QTest::newRow("24-hour") << us << "12/22/2026 14:05:07" << at;
    QTest::newRow("several blanks") << us << " 12/22/2026   2:05:07 PM " << at;
    // The long date has blanks of its own, so the first blank in the text cannot be where the time
    // begins.
    QTest::newRow("long date") << us << "Tuesday, December 22, 2026 2:05 PM" << atMinute;
    QTest::newRow("C") << QLocale::c() << "22 Dec 2026 14:05:07" << at;
    // Neither the first blank nor the last one separates the parts here. Splitting at the last
    // would leave the marker on the date, so "오후 2:05:07" has to be found as a whole.
    QTest::newRow("ko_KR blanks on both sides")
        << QLocale("ko_KR") << QString::fromUtf8("2026. 12. 22. 오후 2:05:07") << at;
    // From here on the expected value is invalid, meaning refused: the date must come first, a
    // blank must follow it, and both parts must be good by themselves.
    QTest::newRow("time first") << us << "14:05:07 12/22/2026" << QDateTime();
    QTest::newRow("no blank") << us << "12/22/2026,14:05:07" << QDateTime();
    QTest::newRow("bad time") << us << "12/22/2026 25:00" << QDateTime();
    QTest::newRow("bad date") << us << "2/30/2026 14:05" << QDateTime();
    QTest::newRow("date alone") << us << "12/22/2026" << QDateTime();
}

void TestDateTime::dateFollowedByTime() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    const DateTimeTexts texts(locale);
    QCOMPARE(Got(texts.ParseDateTime(text)), expected);
    // A date with a time is valid as a whole but must not pass as a date or a time alone. The
    // check is left out for refused rows because "12/22/2026" by itself is still a valid date.
    if (expected.isValid()) {
        QVERIFY(texts.IsValidDate(text));
        QVERIFY(!texts.ParseDate(text));
        QVERIFY(!texts.ParseTime(text));
    }
}

// A reminder set for a wall-clock time that one night does not have must still be a moment.
void TestDateTime::timeSkippedBySpringForward() {
    // Locals are destroyed in reverse order, so this must be declared before the guard: the guard
    // restores TZ first, and then tzset() reads the restored value.
    const auto rereadZone = qScopeGuard([] { tzset(); }); // last, once TZ is back
    const EnvironmentGuard guard{"TZ"};
    // A POSIX rule rather than a zone name, so that no time zone database is needed.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // The C library keeps the zone it has read, so the new TZ is made known to it here, before a
    // local time is built.
    tzset();

    const DateTimeTexts texts(QLocale("de_DE"));
    // The rule moves the clocks on the last Sunday of March, here the 29th, from 2:00 straight to
    // 3:00. 2:30 does not exist that night and comes out one hour later, as 3:30.
    const QDateTime skipped = Got(texts.ParseDateTime(QStringLiteral("29.03.2026 02:30:00")));
    QVERIFY(skipped.isValid());
    QCOMPARE(skipped, QDateTime(QDate(2026, 3, 29), QTime(3, 30)));
    // A time after the gap on the same day is left as typed.
    QCOMPARE(Got(texts.ParseDateTime(QStringLiteral("29.03.2026 14:05"))),
             QDateTime(QDate(2026, 3, 29), QTime(14, 5)));
}

void TestDateTime::twelveHourClock_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("twelveHour");

    QTest::newRow("C") << QLocale::c() << false;
    QTest::newRow("en_US") << QLocale("en_US") << true;
    QTest::newRow("en_GB") << QLocale("en_GB") << false;
    QTest::newRow("de_DE") << QLocale("de_DE") << false;
    QTest::newRow("ja_JP") << QLocale("ja_JP") << false;
    QTest::newRow("ko_KR") << QLocale("ko_KR") << true;
    QTest::newRow("zh_TW") << QLocale("zh_TW") << true;
}

void TestDateTime::twelveHourClock() {
    QFETCH(QLocale, locale);
    QFETCH(bool, twelveHour);

    // The answer follows the locale's own time format, which for ko_KR and zh_TW has the marker in
    // front of the hour and for en_US behind it.
    QCOMPARE(DateTimeTexts(locale).Uses12HourClock(), twelveHour);
}

void TestDateTime::fixedTimeTexts_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("hhmmss");
    QTest::addColumn<QString>("amPm");

    // Midnight is 00 in the 24-hour text but 12 AM in the other, and noon is 12 in both. The
    // 12-hour text has no leading zero on the hour.
    QTest::newRow("midnight") << QTime(0, 0, 0) << "00:00:00"
                              << "12:00:00 AM";
    QTest::newRow("morning") << QTime(9, 5, 7) << "09:05:07"
                             << "9:05:07 AM";
    QTest::newRow("noon") << QTime(12, 0, 0) << "12:00:00"
                          << "12:00:00 PM";
    QTest::newRow("afternoon") << QTime(14, 5, 7) << "14:05:07"
                               << "2:05:07 PM";
    QTest::newRow("last second") << QTime(23, 59, 59) << "23:59:59"
                                 << "11:59:59 PM";
}

// These texts are stored and compared, so no locale may leak into them.
void TestDateTime::fixedTimeTexts() {
    QFETCH(QTime, time);
    QFETCH(QString, hhmmss);
    QFETCH(QString, amPm);

    // A default-constructed QLocale is the current default, which makes this the value to restore.
    const QLocale before;
    // Arabic as used in Egypt has its own digits and markers, so a text that followed the default
    // locale would differ visibly.
    QLocale::setDefault(QLocale("ar_EG"));
    const QString gotHhmmss = DateTimeTexts::Hhmmss(time);
    const QString gotAmPm = DateTimeTexts::HmmssAmPm(time);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the Arabic default to later tests.
    QLocale::setDefault(before);
    QCOMPARE(gotHhmmss, hhmmss);
    QCOMPARE(gotAmPm, amPm);
}

void TestDateTime::fromEnvironment_data() {
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcTime");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("expected");

    const QByteArray unset;
    // The three variables name different locales, so the result shows which one was used.
    QTest::newRow("LC_ALL first") << QByteArray("de_DE.UTF-8") << QByteArray("en_US.UTF-8")
                                  << QByteArray("fr_FR.UTF-8") << "de_DE";
    QTest::newRow("then LC_TIME") << unset << QByteArray("en_GB.UTF-8") << QByteArray("fr_FR.UTF-8")
                                  << "en_GB";
    QTest::newRow("then LANG") << unset << unset << QByteArray("ja_JP.UTF-8") << "ja_JP";
    // An empty LC_ALL or LC_TIME is passed over, not taken for the C locale, so LANG decides.
    QTest::newRow("empty counts as unset")
        << QByteArray("") << QByteArray("") << QByteArray("fr_FR") << "fr_FR";
    QTest::newRow("modifier") << unset << QByteArray("de_DE@euro") << unset << "de_DE";
    // What follows the dot or the at sign is dropped: "fr_FR.ISO-8859-15@euro" leaves "fr_FR".
    QTest::newRow("encoding and modifier")
        << QByteArray("fr_FR.ISO-8859-15@euro") << unset << unset << "fr_FR";
    // "C" is a real choice and stops the search, so the German LC_TIME behind it is not used.
    // "POSIX" and "C.UTF-8" mean the same locale.
    QTest::newRow("LC_ALL C wins") << QByteArray("C") << QByteArray("de_DE") << unset << "C";
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << unset << QByteArray("de_DE") << "C";
    QTest::newRow("POSIX") << unset << QByteArray("POSIX") << QByteArray("de_DE") << "C";
    QTest::newRow("nothing set") << unset << unset << unset << "C";
}

void TestDateTime::fromEnvironment() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcTime);
    QFETCH(QByteArray, lang);
    QFETCH(QString, expected);

    // The guard saves all three before the first is changed. Each is then set or cleared, so the
    // settings of the session running the test have no influence.
    const EnvironmentGuard guard{"LC_ALL", "LC_TIME", "LANG"};
    EnvironmentGuard::Set("LC_ALL", EnvValue(lcAll));
    EnvironmentGuard::Set("LC_TIME", EnvValue(lcTime));
    EnvironmentGuard::Set("LANG", EnvValue(lang));

    const DateTimeTexts texts = DateTimeTexts::FromEnvironment();
    QCOMPARE(texts.locale().name(), expected);
    // The name alone would not show that the texts use the chosen locale, so a written date is
    // compared with one from an object built for it directly.
    QCOMPARE(texts.ShortDate(QDate(2026, 12, 22)),
             DateTimeTexts(QLocale(expected)).ShortDate(QDate(2026, 12, 22)));
}

// No windows are involved, so an application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
