// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzztargets.h"

#include "platform/datetime.h"

#include <QList>

namespace quillet::fuzz {

namespace {

// Locales whose forms differ in every way that matters: field order, separators, month and
// weekday names, AM/PM texts before or after the time, digits of other scripts, closing words.
const QList<DateTimeTexts>& Locales() {
    // A static built once, so the DateTimeTexts are made for the first input and reused by later
    // ones. The order matters: the first input byte picks an entry by its remainder, so moving or
    // adding a locale changes what an input already saved tests.
    static const QList<DateTimeTexts> texts = [] {
        QList<DateTimeTexts> list;
        for (const char* name :
             {"C", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "zh_TW", "ko_KR", "ar_EG", "fa_IR",
              "hi_IN", "bn_BD", "ru_RU", "bg_BG", "gd_GB", "my_MM"}) {
            list.append(DateTimeTexts(QLocale(QString::fromLatin1(name))));
        }
        return list;
    }();
    return texts;
}

// The parsers return an optional, and an empty one compares unequal to a date, so refusing the
// written form breaks the promise just as a different date would.
void CheckDate(const DateTimeTexts& t, const QDate& date) {
    Check(date.isValid() && date.year() >= 1900 && date.year() <= 9999,
          "an accepted date is a real date of a four-digit year");
    Check(t.ParseDate(t.ShortDate(date)) == date, "the short form of an accepted date reads back");
    Check(t.ParseDate(t.LongDate(date)) == date, "the long form of an accepted date reads back");
}

// Hhmmss takes no locale, so every locale has to read that form besides its own.
void CheckTime(const DateTimeTexts& t, const QTime& time) {
    Check(time.isValid() && time.msec() == 0, "an accepted time is a whole second of the day");
    Check(t.ParseTime(t.TimeText(time)) == time, "the time form of an accepted time reads back");
    Check(t.ParseTime(DateTimeTexts::Hhmmss(time)) == time, "hh:mm:ss of a time reads back");
}

} // namespace

int DateTimeText(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // With sixteen locales a first byte of 19 gives 19 % 16 = 3, which is de_DE. The rest of the
    // input is the text.
    const DateTimeTexts& t = Locales()[data[0] % Locales().size()];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // Each parser gets the whole text by itself, so one text may be accepted by several of them
    // and each result is checked alone.
    const auto date = t.ParseDate(text);
    const auto time = t.ParseTime(text);
    const auto moment = t.ParseDateTime(text);
    if (date) {
        CheckDate(t, *date);
    }
    if (time) {
        CheckTime(t, *time);
    }
    if (moment) {
        Check(moment->isValid(), "an accepted moment is valid");
        CheckDate(t, moment->date());
        CheckTime(t, moment->time());
        const QString written = t.ShortDate(moment->date()) + u' ' + t.TimeText(moment->time());
        Check(t.ParseDateTime(written) == *moment, "the written form of a moment reads back");
    }
    // Equality holds both ways: a text that any one parser reads must be valid, and a text that
    // all three refuse must not be.
    Check(t.IsValidDate(text) == (date || time || moment),
          "the validity test accepts exactly what the parsers read");
    return 0;
}

} // namespace quillet::fuzz
