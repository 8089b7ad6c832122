// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzztargets.h"
#include "scratch.h"

#include "platform/datetime.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QStringList>

#include <algorithm>

namespace quillet::fuzz {

namespace {

// The lengths follow from the layout of a record: date, space, eight characters of time, two more
// characters, three of key. A ten-character date makes a record of 24, with a moment of 24 - 5 =
// 19 and a date of 24 - 14 = 10. Shorter records must give empty pieces, not partial ones.
void CheckPieces(const QString& record) {
    const QString key = ReminderRecord::NoteKeyOf(record);
    Check(record.size() >= 3 ? key.size() == 3 && record.endsWith(key) : key.isEmpty(),
          "a record's note key is its last three characters");
    const QString moment = ReminderRecord::DateTimePartOf(record);
    Check(record.size() > 5 ? moment.size() == record.size() - 5 && record.startsWith(moment)
                            : moment.isEmpty(),
          "a record's moment is all but its last five characters");
    const QString date = ReminderRecord::DatePartOf(record);
    Check(record.size() > 14 ? date.size() == record.size() - 14 && record.startsWith(date)
                             : date.isEmpty(),
          "a record's date is all but its last fourteen characters");
    bool numeric = false;
    const int named = key.toInt(&numeric);
    // Tries the number the key itself spells, so that a match is really reached; 2 stands in when
    // the key is no number. The match is by text: a key such as "+12" converts to 12, yet names
    // note 12 only if NoteKey(12) is that very text.
    for (int n : {0, 1, 999, numeric ? named : 2}) {
        Check(ReminderRecord::Names(record, n) == (!record.isEmpty() && key == NoteKey(n)),
              "a record names the note whose key ends it");
    }
}

// What the editor writes is read back piece by piece as it was written.
void CheckMade(const QString& date, const uint8_t* data, size_t size) {
    // Bytes past the end count as zero, so an input too short for all five still makes a record.
    const auto byte = [&](size_t i) { return size > i ? int(data[i]) : 0; };
    const QTime time(byte(0) % 24, byte(1) % 60, byte(2) % 60);
    // Two bytes form a number from 0 to 65535, which the remainder and the added 1 bring into 1 to
    // kMaxNotes, as notes count from 1.
    const int note = 1 + (byte(3) * 256 + byte(4)) % kMaxNotes;
    const QString hhmmss = DateTimeTexts::Hhmmss(time);
    const QString record = ReminderRecord::Make(date, hhmmss, NoteKey(note));
    Check(ReminderRecord::Names(record, note), "a made record names its note");
    // Make has to trim the date, so the pieces are compared with the trimmed text.
    Check(ReminderRecord::DateTimePartOf(record) == date.trimmed() + u' ' + hhmmss,
          "a made record's moment is its date and time");
    Check(ReminderRecord::DatePartOf(record) == date.trimmed(), "a made record's date is its date");
}

// Removing any record keeps "Times" dense and loses no other record.
void CheckRemoval(const QStringList& records, int k) {
    SettingsStore store(FreshScratchFolder() + QLatin1String("/records.ini"));
    // Key 0 holds a placeholder that counts as a key but is no reminder; the records start at key
    // 1.
    store.WriteValue(kTimes, NoteKey(0), QString());
    for (qsizetype i = 0; i < records.size(); ++i) {
        store.WriteValue(kTimes, NoteKey(int(i) + 1), records[i]);
    }
    const int before = store.CountKeys(kTimes).value_or(0);
    RemoveReminderRecord(store, k);
    const int after = store.CountKeys(kTimes).value_or(0);
    // With three records there are four keys, so k from 1 to 3 leaves three keys, while 0 (the
    // placeholder) and 4 (past the end) must change nothing.
    const bool removable = k >= 1 && k < before;
    Check(after == (removable ? before - 1 : before), "removal takes away exactly one record");
    QStringList left;
    for (int j = 0; j < after; ++j) {
        // The default tells a missing key from a record that is merely empty.
        Check(store.ReadValue(kTimes, NoteKey(j), QStringLiteral("\x01gap")) != u"\x01gap",
              "record keys run without a gap");
        if (j > 0) {
            left.append(store.ReadValue(kTimes, NoteKey(j)));
        }
    }
    QStringList expected = records;
    if (removable) {
        // Record k sits at index k - 1 of the list, which has no placeholder.
        expected.removeAt(k - 1);
    }
    // Sorting leaves the order after a removal open, while duplicates still have to match in
    // number.
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    Check(left == expected, "removal keeps every other record");
    store.DeleteSection(kTimes);
}

} // namespace

int ReminderRecords(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QStringList records = text.split(u'\n');
    for (const QString& record : records) {
        CheckPieces(record);
    }
    // split gives at least one piece even when there is no line break, so first() has an element.
    CheckMade(records.first(), data + 1, size - 1);
    if (records.size() > kMaxNotes) {
        records.resize(kMaxNotes);
    }
    // The remainder runs from 0 to one past the last record, so both refused cases can come up as
    // well as real removals.
    CheckRemoval(records, int(data[0]) % (int(records.size()) + 2));
    return 0;
}

} // namespace quillet::fuzz
