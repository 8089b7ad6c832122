// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/datetime.h"

#include <QStringView>

#include <algorithm>

namespace quillet {

using detail::DayPeriod;
using detail::FormatPattern;

namespace {

// ValidInRange refuses years outside these two bounds, whichever form the date was typed in.
constexpr int kMinYear = 1900;
constexpr int kMaxYear = 9999;
// Added to a year typed with two digits: 26 becomes 2026 and 99 becomes 2099.
constexpr int kTwoDigitYearBase = 2000;

// One piece of a Qt date/time format: a field such as "dd" or "AP", or literal text with the
// quoting already taken off.
struct Token {
    // A field's text is never empty and starts with its letter, so text[0] may be read once the
    // kind is known to be Field. A literal can be empty, for instance after a lone quote at the
    // end of a format.
    enum Kind { Field, Literal };
    Kind kind;
    QString text;
};
using Tokens = QList<Token>;

bool IsFieldLetter(QChar c) {
    return QStringView(u"dMyHhmszAat").contains(c);
}

bool IsDayPeriodField(const Token& token) {
    return token.kind == Token::Field && (token.text[0] == u'A' || token.text[0] == u'a');
}

// Extends a preceding literal instead of adding another, so a list built this way has no two
// literals side by side. SecondsSeparator relies on that when it looks at just one token before
// the minutes.
void AppendLiteral(Tokens& tokens, const QString& text) {
    if (!tokens.isEmpty() && tokens.last().kind == Token::Literal) {
        tokens.last().text += text;
    } else {
        tokens.append({Token::Literal, text});
    }
}

// Returns the index just past the closing quote. "''" is a quote character, inside quotes or out.
qsizetype ReadQuoted(QStringView format, qsizetype open, Tokens& tokens) {
    if (open + 1 < format.size() && format[open + 1] == u'\'') {
        AppendLiteral(tokens, QStringLiteral("'"));
        return open + 2;
    }
    QString text;
    qsizetype i = open + 1;
    // A doubled quote inside stands for one quote: 'o''clock' yields o'clock. If the closing quote
    // is missing, the rest of the format is taken as literal text.
    while (i < format.size()) {
        if (format[i] != u'\'') {
            text += format[i++];
        } else if (i + 1 < format.size() && format[i + 1] == u'\'') {
            text += u'\'';
            i += 2;
        } else {
            ++i;
            break;
        }
    }
    AppendLiteral(tokens, text);
    return i;
}

qsizetype RunLength(QStringView format, qsizetype start) {
    qsizetype end = start;
    while (end < format.size() && format[end] == format[start]) {
        ++end;
    }
    return end - start;
}

// Splits a format from left to right: "d. MMM yyyy" becomes the field d, the literal ". ", the
// field MMM, a blank and the field yyyy. Letters that are not fields are kept as literal text.
Tokens Tokenize(QStringView format) {
    Tokens tokens;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        // Tested before the single letters; otherwise "AP" would come apart into the field "A" and
        // a literal "P".
        const bool pairedMarker = (c == u'A' || c == u'a') && i + 1 < format.size() &&
                                  (format[i + 1] == u'P' || format[i + 1] == u'p');
        if (c == u'\'') {
            i = ReadQuoted(format, i, tokens);
        } else if (pairedMarker) {
            tokens.append({Token::Field, format.mid(i, 2).toString()});
            i += 2;
        } else if (c == u'B') {
            // Qt 6.4 carries CLDR's day-period letter through unread and prints a literal "B"
            // (zh_TW "Bh:mm" gives "B14:05"). The day period is what the AM/PM marker shows.
            tokens.append({Token::Field, QStringLiteral("AP")});
            // A run of several such letters still gives a single marker.
            i += RunLength(format, i);
        } else if (IsFieldLetter(c)) {
            const qsizetype n = RunLength(format, i);
            tokens.append({Token::Field, format.mid(i, n).toString()});
            i += n;
        } else {
            AppendLiteral(tokens, QString(c));
            ++i;
        }
    }
    return tokens;
}

// Letters outside quotes could be read as fields, so text with a letter or a quote is wrapped and
// its quotes doubled. Punctuation, digits and blanks can stand bare.
QString QuoteLiteral(const QString& text) {
    const bool plain =
        std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() || c == u'\''; });
    if (plain) {
        return text;
    }
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

QString Join(const Tokens& tokens) {
    // Adjacent literals are merged first: two quoted pieces side by side would read as "''".
    Tokens merged;
    for (const Token& token : tokens) {
        if (token.kind == Token::Literal) {
            AppendLiteral(merged, token.text);
        } else {
            merged.append(token);
        }
    }
    QString format;
    for (const Token& token : merged) {
        format += token.kind == Token::Field ? token.text : QuoteLiteral(token.text);
    }
    return format;
}

// Turns "dd.MM.yy" into "dd.MM.yyyy", so that a written date shows its century. Going through
// tokens leaves a quoted "y" alone.
QString WithFourDigitYear(const QString& format) {
    Tokens tokens = Tokenize(format);
    for (Token& token : tokens) {
        if (token.kind == Token::Field && token.text[0] == u'y') {
            token.text = QStringLiteral("yyyy");
        }
    }
    return Join(tokens);
}

bool HasLetters(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Compares the first letter with its case, which keeps minutes (m) apart from months (M). Returns
// -1 when there is no such field.
qsizetype IndexOfField(const Tokens& tokens, QChar letter) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Field && tokens[i].text[0] == letter) {
            return i;
        }
    }
    return -1;
}

// The hour-minute separator is reused for the seconds, unless it is a word ("14 h 05"), where
// repeating it would read as hours again.
QString SecondsSeparator(const Tokens& tokens, qsizetype minuteIndex) {
    // "HH.mm" gives "." here. A format that starts with the minutes has nothing before them and
    // falls back to the colon.
    if (minuteIndex > 0 && tokens[minuteIndex - 1].kind == Token::Literal) {
        const QString& before = tokens[minuteIndex - 1].text;
        if (!before.isEmpty() && !HasLetters(before)) {
            return before;
        }
    }
    return QStringLiteral(":");
}

// The locale's long time format ends in the zone and does not read back, so the time form is
// the short one with seconds put in after the minutes.
QString WithSeconds(const QString& shortFormat) {
    Tokens tokens = Tokenize(shortFormat);
    // Seconds are there already, so the format is only put together again.
    if (IndexOfField(tokens, u's') >= 0) {
        return Join(tokens);
    }
    const qsizetype minute = IndexOfField(tokens, u'm');
    // Without minutes there is no place to put the seconds, so a fixed form takes over.
    if (minute < 0) {
        return QStringLiteral("HH:mm:ss");
    }
    const QString separator = SecondsSeparator(tokens, minute);
    // Both insertions use the same index, so the separator, put in second, ends up before the
    // seconds: "h:mm AP" becomes "h:mm:ss AP".
    tokens.insert(minute + 1, Token{Token::Field, QStringLiteral("ss")});
    tokens.insert(minute + 1, Token{Token::Literal, separator});
    return Join(tokens);
}

bool IsBidiMark(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

// Digits of any script become ASCII and direction marks go, so that what a user types matches
// whether or not the keyboard gave the locale's own digits and marks.
QString Normalized(QStringView text) {
    QString out;
    out.reserve(text.size());
    // Goes by whole code points, because some scripts have their digits outside the 16-bit range,
    // where one digit takes two QChars.
    for (const char32_t c : text.toUcs4()) {
        if (IsBidiMark(c)) {
            continue;
        }
        if (QChar::isDigit(c)) {
            out += QChar(u'0' + QChar::digitValue(c));
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

// The anchors make a form match the whole text or not at all. Alternatives must arrive inside a
// group, since a bare "|" would detach one side from its anchor.
QRegularExpression Anchored(const QString& pattern) {
    return QRegularExpression(u'^' + pattern + u'$',
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

// Each run of blanks becomes \s+, so a no-break space in the locale's format matches the ordinary
// one from the keyboard, in any number. What lies between is escaped, so a dot matches only a dot.
QString LiteralPattern(const QString& literal) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QString text = Normalized(literal);
    QString pattern;
    qsizetype from = 0;
    for (auto it = blanks.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch blank = it.next();
        pattern += QRegularExpression::escape(text.mid(from, blank.capturedStart() - from));
        pattern += QStringLiteral("\\s+");
        from = blank.capturedEnd();
    }
    // Adds what follows the last blank, or the whole text when there was none.
    return pattern + QRegularExpression::escape(text.mid(from));
}

// Yields exactly one capturing group, which MatchDate and MatchTime need to pair groups with
// fields.
QString AlternativesPattern(QStringList texts) {
    for (QString& text : texts) {
        text = Normalized(text);
    }
    // Done after normalising, which can make texts equal or empty. An empty alternative would let
    // the name be left out altogether.
    texts.removeAll(QString());
    texts.removeDuplicates();
    for (QString& text : texts) {
        text = QRegularExpression::escape(text);
    }
    return u'(' + texts.join(u'|') + u')';
}

using NamesOf = QStringList (*)(const QLocale&, int);

// Written forms use the month's "format" name (genitive in many languages), people often type
// the standalone one; both are the same month.
QStringList MonthNames(const QLocale& locale, int month) {
    // `month` runs from 1 to 12, as Qt counts.
    return {locale.monthName(month, QLocale::LongFormat),
            locale.monthName(month, QLocale::ShortFormat),
            locale.standaloneMonthName(month, QLocale::LongFormat),
            locale.standaloneMonthName(month, QLocale::ShortFormat)};
}

// `day` runs from 1 for Monday to 7 for Sunday, the numbering that QDate::dayOfWeek uses as well.
QStringList DayNames(const QLocale& locale, int day) {
    return {locale.dayName(day, QLocale::LongFormat), locale.dayName(day, QLocale::ShortFormat),
            locale.standaloneDayName(day, QLocale::LongFormat),
            locale.standaloneDayName(day, QLocale::ShortFormat)};
}

QStringList AllNames(const QLocale& locale, int count, NamesOf names) {
    QStringList all;
    for (int i = 1; i <= count; ++i) {
        all += names(locale, i);
    }
    return all;
}

// `text` must be normalised already; the names are normalised here. The first match wins. Zero
// means no match, which MatchDate takes as an impossible month or as no weekday given.
int NameIndex(const QLocale& locale, const QString& text, int count, NamesOf names) {
    for (int i = 1; i <= count; ++i) {
        for (const QString& name : names(locale, i)) {
            if (Normalized(name).compare(text, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
    }
    return 0;
}

// `pattern` holds exactly one capturing group. `field` says how to read it: W is a weekday name, N
// a month name, h an hour from either H or h, and the other codes keep their format letter.
struct FieldPattern {
    QString pattern;
    QChar field;
    bool twoDigitYear = false;
};

// An empty result makes Compile give up the whole format, so a form is never accepted with a part
// that would go unread.
std::optional<FieldPattern> CompileField(const QString& token, const QLocale& names,
                                         const QString& dayPeriods) {
    static const QString number = QStringLiteral("([0-9]{1,2})");
    const QChar letter = token[0];
    const qsizetype n = token.size();
    if (letter == u'd') {
        // One or two letters are a day number, three or more a weekday name; the months below
        // follow the same split.
        return n <= 2 ? FieldPattern{number, u'd'}
                      : FieldPattern{AlternativesPattern(AllNames(names, 7, DayNames)), u'W'};
    }
    if (letter == u'M') {
        return n <= 2 ? FieldPattern{number, u'M'}
                      : FieldPattern{AlternativesPattern(AllNames(names, 12, MonthNames)), u'N'};
    }
    if (letter == u'y' && (n == 2 || n == 4)) {
        return FieldPattern{QStringLiteral("([0-9]{%1})").arg(n), u'y', n == 2};
    }
    if ((letter == u'H' || letter == u'h') && n <= 2) {
        // H and h read the same digits. Whether they count to 12 or to 24 is settled in MakeTime
        // by the presence of a day-period marker.
        return FieldPattern{number, u'h'};
    }
    if ((letter == u'm' || letter == u's') && n <= 2) {
        return FieldPattern{number, letter};
    }
    if (letter == u'A' || letter == u'a') {
        return FieldPattern{dayPeriods, u'a'};
    }
    return std::nullopt; // zones, milliseconds: nothing we write or read
}

// A month by number and a month by name fill the same slot, so one format cannot hold both.
// Weekday and day number have separate slots, as "dddd, d MMMM yyyy" needs them together.
QChar Slot(QChar field) {
    return field == u'N' ? u'M' : field;
}

// Builds the expression and, in step with it, the list of field codes: the code at index i belongs
// to capturing group i + 1. Any further group in the pattern must therefore be non-capturing, like
// the one around a closing literal.
std::optional<FormatPattern> Compile(const QString& format, const QLocale& names,
                                     const QString& dayPeriods) {
    const Tokens tokens = Tokenize(format);
    FormatPattern form;
    form.names = names;
    QString pattern;
    QString taken;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == Token::Literal) {
            // A closing literal ("2026 г.", "14:05 ч.") is often left off when typing.
            const QString literal = LiteralPattern(token.text);
            pattern += i == tokens.size() - 1 ? QStringLiteral("(?:%1)?").arg(literal) : literal;
            continue;
        }
        const auto field = CompileField(token.text, names, dayPeriods);
        // A second field for the same slot could contradict the first, so such a format is
        // refused.
        if (!field || taken.contains(Slot(field->field))) {
            return std::nullopt;
        }
        pattern += field->pattern;
        form.fields += field->field;
        taken += Slot(field->field);
        form.twoDigitYear = form.twoDigitYear || field->twoDigitYear;
    }
    form.pattern = Anchored(pattern);
    return form;
}

// A weekday alone does not count: day, month and year must all be there.
bool IsDateFields(const QString& fields) {
    return fields.contains(u'd') && (fields.contains(u'M') || fields.contains(u'N')) &&
           fields.contains(u'y');
}

// Seconds are not required; MatchTime leaves them at 0.
bool IsTimeFields(const QString& fields) {
    return fields.contains(u'h') && fields.contains(u'm');
}

// Formats that cannot be compiled or lack a needed field are dropped silently, so a list may end
// up shorter than the number of calls.
void AddForm(QList<FormatPattern>& forms, bool (*complete)(const QString&), const QLocale& names,
             const QString& format, const QString& dayPeriods) {
    const auto form = Compile(format, names, dayPeriods);
    if (!form || !complete(form->fields)) {
        return;
    }
    // Numeric formats that differ only in field order have the same pattern: once dd/MM/yyyy is
    // in, MM/dd/yyyy is left out. The order of the calls thus decides how such a text is read.
    const bool known = std::any_of(forms.begin(), forms.end(), [&](const FormatPattern& other) {
        return other.pattern.pattern() == form->pattern.pattern();
    });
    if (!known) {
        forms.append(*form);
    }
}

std::optional<QDate> ValidInRange(const QDate& date) {
    if (!date.isValid() || date.year() < kMinYear || date.year() > kMaxYear) {
        return std::nullopt;
    }
    return date;
}

// `text` must be normalised, as the patterns were built from normalised names and literals.
std::optional<QDate> MatchDate(const FormatPattern& form, const QString& text) {
    const QRegularExpressionMatch match = form.pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    int day = 0;
    int month = 0;
    int year = 0;
    int weekday = 0;
    for (qsizetype i = 0; i < form.fields.size(); ++i) {
        // Group 0 is the whole match, hence the offset of one.
        const QString part = match.captured(int(i) + 1);
        switch (form.fields[i].unicode()) {
        case u'd':
            day = part.toInt();
            break;
        case u'M':
            month = part.toInt();
            break;
        case u'N':
            month = NameIndex(form.names, part, 12, MonthNames);
            break;
        case u'W':
            weekday = NameIndex(form.names, part, 7, DayNames);
            break;
        case u'y':
            year = part.toInt() + (form.twoDigitYear ? kTwoDigitYearBase : 0);
            break;
        }
    }
    // Impossible combinations such as April 31 give an invalid QDate, which ValidInRange turns
    // into an empty result.
    const QDate date(year, month, day);
    // "Monday, December 22, 2026" names a day that is not there; better refused than guessed.
    if (weekday != 0 && date.dayOfWeek() != weekday) {
        return std::nullopt;
    }
    return ValidInRange(date);
}

// The pattern admits only texts from `periods`, so a false result for a matched marker means
// morning.
bool IsPm(const QList<DayPeriod>& periods, const QString& text) {
    return std::any_of(periods.begin(), periods.end(), [&](const DayPeriod& period) {
        return period.pm && period.text.compare(text, Qt::CaseInsensitive) == 0;
    });
}

// An empty `pm` means a 24-hour time.
std::optional<QTime> MakeTime(int hour, int minute, int second, std::optional<bool> pm) {
    if (pm) {
        // With a marker the hour has to be one of a 12-hour clock: "14:05 PM" and "0:30 AM" are
        // refused.
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // The remainder handles twelve: 12 AM becomes 0 and 12 PM becomes 12, while 2 PM becomes
        // 14.
        hour = hour % 12 + (*pm ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    // Refuses hour 24 and minute or second 60, which the two-digit patterns let through.
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

std::optional<QTime> MatchTime(const FormatPattern& form, const QString& text,
                               const QList<DayPeriod>& periods) {
    const QRegularExpressionMatch match = form.pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    // Stays empty when the form has no marker field, and MakeTime then leaves the hour as typed.
    std::optional<bool> pm;
    for (qsizetype i = 0; i < form.fields.size(); ++i) {
        const QString part = match.captured(int(i) + 1);
        switch (form.fields[i].unicode()) {
        case u'h':
            hour = part.toInt();
            break;
        case u'm':
            minute = part.toInt();
            break;
        case u's':
            second = part.toInt();
            break;
        case u'a':
            pm = IsPm(periods, part);
            break;
        }
    }
    return MakeTime(hour, minute, second, pm);
}

QList<DayPeriod> DayPeriods(const QLocale& locale) {
    QList<DayPeriod> periods;
    // The locale's text comes first within each half, and an entry equal to an earlier one except
    // for case is dropped. The common Latin markers are thus understood in any locale without
    // overriding its AM text.
    const QList<DayPeriod> candidates{
        {locale.amText(), false}, {QStringLiteral("AM"), false}, {QStringLiteral("a.m."), false},
        {locale.pmText(), true},  {QStringLiteral("PM"), true},  {QStringLiteral("p.m."), true}};
    for (const DayPeriod& candidate : candidates) {
        const QString text = Normalized(candidate.text);
        const bool known = std::any_of(periods.begin(), periods.end(), [&](const DayPeriod& p) {
            return p.text.compare(text, Qt::CaseInsensitive) == 0;
        });
        // An empty text would match the end of anything in TakeDayPeriod and so give every time a
        // marker.
        if (!text.isEmpty() && !known) {
            periods.append({text, candidate.pm});
        }
    }
    // Longest first: gd_GB's AM text "m" ends "PM", and "2:05 PM" is not morning.
    std::sort(periods.begin(), periods.end(),
              [](const DayPeriod& a, const DayPeriod& b) { return a.text.size() > b.text.size(); });
    return periods;
}

// Cuts the marker and the blanks next to it out of `text`: "2:05 pm" leaves "2:05" and returns
// true. Without a marker the text is unchanged and the result is empty, which differs from false
// for morning.
std::optional<bool> TakeDayPeriod(QString& text, const QList<DayPeriod>& periods) {
    for (const DayPeriod& period : periods) {
        if (text.endsWith(period.text, Qt::CaseInsensitive)) {
            text = text.chopped(period.text.size()).trimmed();
            return period.pm;
        }
        if (text.startsWith(period.text, Qt::CaseInsensitive)) {
            text = text.mid(period.text.size()).trimmed();
            return period.pm;
        }
    }
    return std::nullopt;
}

QRegularExpression ClockPattern(const QString& timeFormat) {
    const Tokens tokens = Tokenize(timeFormat);
    const qsizetype minute = IndexOfField(tokens, u'm');
    const QString local = minute > 0 ? SecondsSeparator(tokens, minute) : QString();
    QString separators = QStringLiteral(":");
    // The separator goes into a character class, where only a single character makes sense. A
    // locale with a longer one or a word keeps just the colon here, and its own form is left to
    // timeForms_.
    if (local.size() == 1 && local != u":") {
        separators += local;
    }
    const QString sep = u'[' + QRegularExpression::escape(separators) + u']';
    // Groups 1 to 3 are hours, minutes and seconds; the third is empty when no seconds were typed.
    return Anchored(QStringLiteral("([0-9]{1,2})%1([0-9]{1,2})(?:%1([0-9]{1,2}))?").arg(sep));
}

// Qt 6.4 makes a local time the clocks skip (02:30 on a spring-forward night) an invalid date-time.
// It is taken to mean the moment the wall clock would show had it not jumped: the gap later.
QDateTime LocalDateTime(const QDate& date, const QTime& time) {
    const QDateTime exact(date, time);
    if (exact.isValid()) {
        return exact;
    }
    // Counts elapsed seconds from the start of the day: where the clocks jump from 02:00 to 03:00,
    // 02:30 is 9000 seconds after midnight and comes out as 03:30.
    return date.startOfDay().addSecs(QTime(0, 0).secsTo(time));
}

QLocale LocaleFromEnvironmentName(const QString& value) {
    // "de_DE.UTF-8@euro": the encoding and the modifier say nothing about date texts.
    const QString name = value.section(u'@', 0, 0).section(u'.', 0, 0);
    // Tested after cutting, so "C.UTF-8" lands here too.
    if (name.isEmpty() || name == u"C" || name == u"POSIX") {
        return QLocale::c();
    }
    return QLocale(name);
}

} // namespace

// clockPattern_ is made from timeFormat_, and members are initialised in the order of their
// declaration, so timeFormat_ has to be declared first.
DateTimeTexts::DateTimeTexts(const QLocale& locale)
    : locale_(locale), shortDateFormat_(WithFourDigitYear(locale.dateFormat(QLocale::ShortFormat))),
      timeFormat_(WithSeconds(locale.timeFormat(QLocale::ShortFormat))),
      dayPeriods_(DayPeriods(locale)), clockPattern_(ClockPattern(timeFormat_)) {
    const Tokens timeTokens = Tokenize(timeFormat_);
    // The locale's own format decides: a day-period field in it means a 12-hour clock.
    uses12HourClock_ = std::any_of(timeTokens.begin(), timeTokens.end(), IsDayPeriodField);

    QStringList periodTexts;
    for (const DayPeriod& period : dayPeriods_) {
        periodTexts.append(period.text);
    }
    // One group of all known markers serves every form, so a form with a marker field accepts "PM"
    // as well as the locale's own text.
    const QString periods = AlternativesPattern(periodTexts);

    const QLocale c = QLocale::c();
    // ParseDate tries the forms in the order added here, so the locale's reading goes before the C
    // locale's. The four-digit short form is first; the locale's own short form follows for those
    // who type the year with two digits.
    AddForm(dateForms_, IsDateFields, locale, shortDateFormat_, periods);
    AddForm(dateForms_, IsDateFields, locale, locale.dateFormat(QLocale::ShortFormat), periods);
    AddForm(dateForms_, IsDateFields, locale, QStringLiteral("yyyy-MM-dd"), periods);
    AddForm(dateForms_, IsDateFields, locale, locale.dateFormat(QLocale::LongFormat), periods);
    // The C locale's forms spell the month in English, so they cannot be misread in any locale.
    AddForm(dateForms_, IsDateFields, c, c.dateFormat(QLocale::ShortFormat), periods);
    AddForm(dateForms_, IsDateFields, c, c.dateFormat(QLocale::LongFormat), periods);

    // First with seconds, then the plain short form, so both "14:05:09" and "14:05" can be read in
    // the locale's layout.
    AddForm(timeForms_, IsTimeFields, locale, timeFormat_, periods);
    AddForm(timeForms_, IsTimeFields, locale, locale.timeFormat(QLocale::ShortFormat), periods);
}

DateTimeTexts DateTimeTexts::FromEnvironment() {
    // The usual POSIX precedence: LC_ALL overrides LC_TIME, which overrides LANG. A variable set
    // to nothing counts as unset.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            return DateTimeTexts(LocaleFromEnvironmentName(value));
        }
    }
    return DateTimeTexts(QLocale::c());
}

// Uses the format that is also the first one offered to ParseDate.
QString DateTimeTexts::ShortDate(const QDate& date) const {
    return locale_.toString(date, shortDateFormat_);
}

QString DateTimeTexts::LongDate(const QDate& date) const {
    return locale_.toString(date, QLocale::LongFormat);
}

QString DateTimeTexts::TimeText(const QTime& time) const {
    return locale_.toString(time, timeFormat_);
}

// Accepts more than dates: a time alone, or a date followed by a time, is valid as well.
bool DateTimeTexts::IsValidDate(const QString& text) const {
    return ParseDate(text) || ParseTime(text) || ParseDateTime(text);
}

std::optional<QDate> DateTimeTexts::ParseDate(const QString& text) const {
    const QString normalized = Normalized(text.trimmed());
    // A form that matches but yields an impossible date does not end the search; later forms still
    // get their turn. The first valid date wins.
    for (const FormatPattern& form : dateForms_) {
        if (auto date = MatchDate(form, normalized)) {
            return date;
        }
    }
    return std::nullopt;
}

std::optional<QTime> DateTimeTexts::ParseTime(const QString& text) const {
    const QString normalized = Normalized(text.trimmed());
    // Tried first, so an AM/PM marker works even where the locale writes 24-hour times. The
    // locale's forms then catch what this misses, such as hours and minutes separated by words.
    if (auto time = ParseClockDigits(normalized)) {
        return time;
    }
    for (const FormatPattern& form : timeForms_) {
        if (auto time = MatchTime(form, normalized, dayPeriods_)) {
            return time;
        }
    }
    return std::nullopt;
}

// Hours and minutes, maybe seconds, maybe an AM/PM marker before or after: what people type
// whatever their locale's own form is.
std::optional<QTime> DateTimeTexts::ParseClockDigits(const QString& text) const {
    // A copy, because TakeDayPeriod cuts the marker out of the text it is given.
    QString clock = text;
    const std::optional<bool> pm = TakeDayPeriod(clock, dayPeriods_);
    const QRegularExpressionMatch match = clockPattern_.match(clock);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // An absent seconds group is an empty string, which toInt() turns into 0.
    return MakeTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                    pm);
}

// The date has to come first. For "22 Dec 2026 2:05 PM" the splits after "22" and "22 Dec" give no
// date; the one after "2026" leaves "2:05 PM" as the time.
std::optional<QDateTime> DateTimeTexts::ParseDateTime(const QString& text) const {
    const QString trimmed = text.trimmed();
    // Both halves may hold blanks of their own ("22 Dec 2026", "2:05 PM"), so every run of
    // blanks is tried as the place where the date ends.
    for (qsizetype start = 0; start < trimmed.size(); ++start) {
        if (!trimmed[start].isSpace()) {
            continue;
        }
        qsizetype end = start;
        while (end < trimmed.size() && trimmed[end].isSpace()) {
            ++end;
        }
        const auto date = ParseDate(trimmed.left(start));
        // The rest is parsed only if the left part is a date, and a failure moves on to the next
        // run of blanks.
        const auto time = date ? ParseTime(trimmed.mid(end)) : std::nullopt;
        if (time) {
            return LocalDateTime(*date, *time);
        }
        // Skips the rest of the run. The loop's own increment then steps over the character at
        // `end`, which is no blank: the text was trimmed, so a run is followed by one that is not.
        start = end;
    }
    return std::nullopt;
}

// Fixed form whatever the user's locale, with ASCII digits and leading zeros: five past nine is
// "09:05:00".
QString DateTimeTexts::Hhmmss(const QTime& time) {
    return QLocale::c().toString(time, u"HH:mm:ss");
}

// The C locale supplies the markers "AM" and "PM": 14:05:09 becomes "2:05:09 PM".
QString DateTimeTexts::HmmssAmPm(const QTime& time) {
    return QLocale::c().toString(time, u"h:mm:ss AP");
}

// Negative when `to` lies before `from`.
qint64 DateTimeTexts::DaysBetween(const QDate& from, const QDate& to) {
    return from.daysTo(to);
}

// Both times are taken as lying in the same day, so nothing wraps at midnight: from 23:00 to 01:00
// is -79200.
qint64 DateTimeTexts::SecondsBetween(const QTime& from, const QTime& to) {
    return from.secsTo(to);
}

} // namespace quillet
