// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quillet {

class SettingsStore;

inline const QString kOptions = QStringLiteral("Options");
inline const QString kNotes = QStringLiteral("Notes");
inline const QString kTimes = QStringLiteral("Times");
// The note ids of the sync folder, under the note keys; a store that never synced has none.
inline const QString kIds = QStringLiteral("Ids");
inline constexpr int kMaxNotes = 999;

// The key of note n: at least three digits, zero padded ("007"); "000" names the placeholder.
QString NoteKey(int n);
// The number whose NoteKey is `key`; nothing for any other text ("7", "0007", "abc").
std::optional<int> NoteNumber(QStringView key);

// A reminder record is "<date> <hh:mm:ss>, <note key>". Its pieces are taken by position, the
// way every reader has always done it, so hand-made records behave the same everywhere.
struct ReminderRecord {
    static QString Make(const QString& date, const QString& hhmmss, const QString& noteKey);
    // The last three characters; empty for a record too short to carry a key.
    static QString NoteKeyOf(const QString& record);
    // The record without its last five characters: "<date> <hh:mm:ss>".
    static QString DateTimePartOf(const QString& record);
    // The record without its last fourteen characters: the date as typed.
    static QString DatePartOf(const QString& record);
    static bool Names(const QString& record, int note);
};

// Removes record k (1..last) keeping "Times" dense: the last record moves into key k.
void RemoveReminderRecord(SettingsStore& store, int k);

} // namespace quillet
