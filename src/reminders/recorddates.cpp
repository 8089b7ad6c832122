// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminders/recorddates.h"

#include "store/notekeys.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QList>
#include <QStringList>

namespace quillet {

namespace {

// " hh:mm:ss, nnn": what follows the date in a record.
constexpr qsizetype kTimeAndKey = 14;
// More different date texts than a store of records on every day of two centuries holds.
constexpr size_t kTextsKept = 1 << 17;
// Longer than any date form of any locale, with room: longer texts are no date.
constexpr qsizetype kLongestDate = 80;
// As the date rules read dates: two-digit years are of this century, years before 1900 none.
constexpr int kTwoDigitYearBase = 2000;
constexpr int kMinYear = 1900;

std::optional<QLocale> LocaleNamed(const QString& name) {
    if (name == u"C") {
        return QLocale::c();
    }
    const QLocale locale(name);
    // QLocale falls back to another locale for a name it does not know.
    if (locale == QLocale::c() || LocaleName(locale) != name) {
        return std::nullopt;
    }
    return locale;
}

// How a locale writes a date in digits alone: the order of day, month and year and what stands
// between them ("11/22/33" in en_US, "2033. 11. 22." in hu_HU), learnt from its short form.
struct Shape {
    QString order;        // "dMy", "Mdy", "yMd"...
    QStringList literals; // before, between, between, after; blanks taken out
    bool twoDigitYear = false;
    bool operator==(const Shape&) const = default;
};

bool IsMark(QChar c) {
    return c.isSpace() || c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C);
}

// The digit groups of a text and what stands around them, marks and blanks taken out; nothing
// when it holds a letter or not exactly three groups.
struct Groups {
    QList<QString> digits;
    QStringList literals;
};
std::optional<Groups> SplitDigits(QStringView text) {
    Groups g;
    QString literal;
    QString number;
    for (const QChar c : text) {
        if (c.isDigit()) {
            number += QChar(u'0' + c.digitValue());
            continue;
        }
        if (c.isLetter()) {
            return std::nullopt;
        }
        if (!number.isEmpty()) {
            g.literals.append(literal);
            g.digits.append(number);
            literal.clear();
            number.clear();
        }
        if (!IsMark(c)) {
            literal += c;
        }
    }
    if (!number.isEmpty()) {
        g.literals.append(literal);
        g.digits.append(number);
        literal.clear();
    }
    g.literals.append(literal);
    if (g.digits.size() != 3) {
        return std::nullopt;
    }
    return g;
}

const QList<Shape>& EveryShape() {
    static const QList<Shape> shapes = [] {
        QList<Shape> all;
        const QDate probe(2033, 11, 22);
        const QList<QLocale> locales = QLocale::matchingLocales(
            QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale& locale : locales) {
            const auto g = SplitDigits(locale.toString(probe, QLocale::ShortFormat));
            if (!g) {
                continue; // month names or other letters: not a form in digits
            }
            Shape shape;
            for (const QString& d : g->digits) {
                shape.order += d == u"11" ? u'M' : d == u"22" ? u'd' : u'y';
                shape.twoDigitYear = shape.twoDigitYear || d == u"33";
            }
            shape.literals = g->literals;
            if (shape.order.size() == 3 && shape.order.contains(u'y') && !all.contains(shape)) {
                all.append(shape);
            }
        }
        return all;
    }();
    return shapes;
}

// Every date form has a year of at least two digits; a text without two digits is no date
// whichever locale reads it, and needs no asking around.
bool MayBeADate(QStringView text) {
    if (text.size() > kLongestDate) {
        return false;
    }
    int digits = 0;
    for (const QChar c : text) {
        digits += c.isDigit() ? 1 : 0;
    }
    return digits >= 2;
}

std::optional<QDate> ReadShape(const Shape& shape, const Groups& g) {
    // The closing literal is often left off when typing ("2033. 11. 22").
    for (int i = 0; i < 3; ++i) {
        if (g.literals[i] != shape.literals[i]) {
            return std::nullopt;
        }
    }
    if (!g.literals[3].isEmpty() && g.literals[3] != shape.literals[3]) {
        return std::nullopt;
    }
    int day = 0;
    int month = 0;
    int year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString& digits = g.digits[i];
        const int value = digits.toInt();
        switch (shape.order[i].unicode()) {
        case u'd':
        case u'M':
            if (digits.size() > 2) {
                return std::nullopt;
            }
            (shape.order[i] == u'd' ? day : month) = value;
            break;
        default:
            if (digits.size() == 4) {
                year = value;
            } else if (digits.size() == 2 && shape.twoDigitYear) {
                year = kTwoDigitYearBase + value;
            } else {
                return std::nullopt;
            }
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid() || year < kMinYear) {
        return std::nullopt;
    }
    return date;
}

} // namespace

QString LocaleName(const QLocale& locale) {
    if (locale == QLocale::c()) {
        return QStringLiteral("C");
    }
    const QString name = locale.name();
    return QLocale(name) == locale ? name : locale.bcp47Name();
}

bool AdoptLocale(SettingsStore& store, const DateTimeTexts& dates) {
    const QString here = LocaleName(dates.locale());
    const QString named = ReadOption(store, Option::DateLocale);
    if (named == here) {
        return false;
    }
    const int count = store.CountKeys(kTimes).value_or(0);
    if (named.isEmpty() && count <= 1) {
        return false; // nothing written yet in any locale
    }
    const std::optional<QLocale> writer = named.isEmpty() ? std::nullopt : LocaleNamed(named);
    // Named first: the rewrites below are changes others hear of, and must find the work done.
    // A name no locale answers to says nothing about the records: they are read as those of
    // earlier versions are.
    WriteOption(store, Option::DateLocale, here);
    if (!writer) {
        return true;
    }
    const DateTimeTexts then(*writer);
    for (int k = 1; k < count; ++k) {
        const QString record = store.ReadValue(kTimes, NoteKey(k));
        if (record.size() < kTimeAndKey) {
            continue;
        }
        const QString dateText = ReminderRecord::DatePartOf(record);
        const std::optional<QDate> day = then.ParseDate(dateText);
        // A text this locale reads as the same day stays as the user typed it.
        if (!day || dates.ParseDate(dateText) == day) {
            continue;
        }
        store.WriteValue(kTimes, NoteKey(k), dates.ShortDate(*day) + record.right(kTimeAndKey));
    }
    return true;
}

RecordDate RecordDates::Read(QStringView text) {
    const std::u16string_view key(text.utf16(), size_t(text.size()));
    if (const auto known = read_.find(key); known != read_.end()) {
        return known->second;
    }
    if (read_.size() >= kTextsKept) {
        read_.clear();
    }
    const RecordDate date = ReadAnew(text);
    read_.emplace(std::u16string(key), date);
    return date;
}

RecordDate RecordDates::ReadAnew(QStringView text) const {
    if (const std::optional<QDate> day = dates_.ParseDate(text.toString())) {
        return {RecordDate::Kind::Day, *day};
    }
    if (!MayBeADate(text)) {
        return {};
    }
    const std::optional<Groups> groups = SplitDigits(text.trimmed());
    if (!groups) {
        // Words in a date only their own locale reads ("2. Januar 2027"), or no date at all:
        // kept until a locale that reads it runs.
        return {RecordDate::Kind::Unsure, {}};
    }
    RecordDate found;
    for (const Shape& shape : EveryShape()) {
        const std::optional<QDate> day = ReadShape(shape, *groups);
        if (!day) {
            continue;
        }
        if (found.kind == RecordDate::Kind::NoDate) {
            found = {RecordDate::Kind::Day, *day};
        } else if (found.day != *day) {
            // "01/02/2026": which day was meant only the locale that wrote it knows.
            return {RecordDate::Kind::Unsure, {}};
        }
    }
    return found;
}

} // namespace quillet
