// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/datetime.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>
#include <unordered_map>

namespace quillet {

class SettingsStore;

// The name kept in the option: reading it back gives the same locale ("C", "en_US", "sr_RS"
// or, where the plain name would lose the script, "sr-Latn").
QString LocaleName(const QLocale& locale);

// Records carry their date as the user's locale spells it, and "01/02/2026" is a different day
// in en_US and en_GB: without knowing the locale they were written in, a start under another
// LANG would read them wrongly, or not at all and throw them away. Option::DateLocale names it.
//
// Brings the records to the locale the program now runs in. When the option names another
// locale, every record that locale reads is given the date as the present one writes it (unless
// it already reads the same here), and the option then names the present locale. Records of
// earlier versions, which wrote no option, count as written in the present locale, as those
// versions read them. Records the named locale cannot read are left as they are. True when it
// wrote anything.
bool AdoptLocale(SettingsStore& store, const DateTimeTexts& dates);

// What the date of a record says.
struct RecordDate {
    enum class Kind : quint8 {
        Day,    // read: `day`
        Unsure, // may be a date of another locale, which day unknown: kept, neither fired nor
                // expired
        NoDate, // no locale reads it as a date
    };
    Kind kind = Kind::NoDate;
    QDate day;
};

// Reads record dates: in the program's locale first. A date in digits it cannot read is tried
// in the digit forms of every locale there is, and taken only when all that read it name the
// same day; one with words it cannot read is kept unread. Each distinct text is read once:
// what a text means does not change while the program runs.
class RecordDates final {
public:
    explicit RecordDates(const DateTimeTexts& dates) : dates_(dates) {}
    RecordDate Read(QStringView text);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const {
            return std::hash<std::u16string_view>{}(s);
        }
    };
    RecordDate ReadAnew(QStringView text) const;

    const DateTimeTexts& dates_;
    std::unordered_map<std::u16string, RecordDate, Hash, std::equal_to<>> read_;
};

} // namespace quillet
