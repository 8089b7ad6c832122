// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/notefile.h"

#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/secrets.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>

namespace quillet::sync {

namespace {

// Turns a note into the bytes of its file in the sync folder and back, and makes ids and content
// hashes. Encode and Decode are two ends of one line format; Decode checks each field it uses and
// returns a note only when all of them hold. ContentHash and SplitId both start from Canonical, so
// they agree on what counts as content. FromStored and ToStored lead from the store's record to
// this form and back, and ClassifyName and NoteFileName tie an id to its file name. Nothing is
// kept between calls.
constexpr int kIdLength = 32;
const QString kSuffix = QStringLiteral(".note");
const QString kSection = QStringLiteral("Note");
const QString kFormat = QStringLiteral("1");
const QString kTrue = QStringLiteral("True");
constexpr int kMaxNameLength = 255;

// Converted to UTC first, so that machines in different time zones read the same instant:
// 12:00:00.250 at +02:00 is written as 10:00:00.250Z.
QString StampText(const QDateTime& stamp) {
    return stamp.toUTC().toString(Qt::ISODateWithMs);
}

// Empty text fails too, and `max` itself is still allowed. Tabs and line breaks count as control
// characters here.
bool IsPlainLine(QStringView text, int max) {
    if (text.isEmpty() || text.size() > max) {
        return false;
    }
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// The content in a fixed form: what ContentHash and SplitId are made from.
QByteArray Canonical(const NoteFile& note) {
    // Every tombstone has this one form, so all of them share one content hash, whatever their ids
    // are.
    if (note.deleted) {
        return QByteArrayLiteral("deleted\n");
    }
    QStringList reminders = note.reminders;
    // Record order is each store's own; a note with the same reminders is the same note.
    reminders.sort();
    // Any change to this layout changes the hashes, and those already kept in the store would no
    // longer match their notes. Unlike in Encode, an empty lock still gets its line.
    QString out = QLatin1String("text=") + IniFile::EncodeValue(note.text) + u'\n';
    out += QLatin1String("lock=") + IniFile::EncodeValue(note.lock) + u'\n';
    for (const QString& r : reminders) {
        out += QLatin1String("reminder=") + IniFile::EncodeValue(r) + u'\n';
    }
    return out.toUtf8();
}

// The digest has 64 hexadecimal digits and the first 32 are kept. toHex writes lowercase, so the
// result passes IsNoteId, which SplitId depends on.
QString Hex32(const QByteArray& bytes) {
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).toHex().left(kIdLength));
}

std::optional<NoteFile> Refuse(QString* why, const QString& reason) {
    if (why) {
        *why = reason;
    }
    return std::nullopt;
}

// "reminder" has 8 characters, so a length of 9 or 10 leaves one or two digits. The number must
// also be spelled as Encode spells it: "reminder07" gives 7, which prints as "7", not "07", and is
// no reminder key.
bool IsReminderKey(const QString& key) {
    if (!key.startsWith(QLatin1String("reminder")) || key.size() > 10 || key.size() < 9) {
        return false;
    }
    bool ok = false;
    const int n = key.mid(8).toInt(&ok);
    return ok && n >= 1 && n <= kMaxReminders && key.mid(8) == QString::number(n);
}

} // namespace

// Uppercase digits are refused, so an id has one spelling only and names one file.
bool IsNoteId(QStringView id) {
    return id.size() == kIdLength && std::all_of(id.begin(), id.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

QString NewNoteId() {
    quint64 words[2];
    // Two words of 8 bytes make 16 bytes, which toHex turns into the 32 digits of an id.
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

QString ContentHash(const NoteFile& note) {
    return Hex32(Canonical(note));
}

QString SplitId(const QString& id, const NoteFile& note) {
    // The id is part of the input so that the same text split off two different notes gets two
    // ids.
    return Hex32(QByteArrayLiteral("split\n") + id.toLatin1() + '\n' + Canonical(note));
}

QByteArray Encode(const NoteFile& note) {
    QString out = u'[' + kSection + QLatin1String("]\n");
    out += QLatin1String("format=") + kFormat + u'\n';
    out += QLatin1String("id=") + note.id + u'\n';
    out += QLatin1String("stamp=") + StampText(note.stamp) + u'\n';
    // Nothing may follow for a tombstone: Decode refuses one that also has text, a lock or
    // reminders.
    if (note.deleted) {
        out += QLatin1String("deleted=True\n");
        return out.toUtf8();
    }
    // Written even when the text is empty, because Decode takes a missing text line as an error.
    out += QLatin1String("text=") + IniFile::EncodeValue(note.text) + u'\n';
    if (!note.lock.isEmpty()) {
        out += QLatin1String("lock=") + IniFile::EncodeValue(note.lock) + u'\n';
    }
    // Numbers start at 1, as IsReminderKey expects. Decode would pass over any above
    // kMaxReminders; FromStored keeps the list within that.
    for (qsizetype i = 0; i < note.reminders.size(); ++i) {
        out += QLatin1String("reminder") + QString::number(i + 1) + u'=' +
               IniFile::EncodeValue(note.reminders[i]) + u'\n';
    }
    return out.toUtf8();
}

std::optional<NoteFile> Decode(const QByteArray& bytes, QString* why) {
    if (bytes.size() > kMaxFileBytes) {
        return Refuse(why, QCoreApplication::translate("quillet::sync::SyncFolder",
                                                       "it is larger than 1 MiB"));
    }
    IniParseError error;
    const auto entries = IniFile::ParseEntries(bytes, &error);
    if (!entries) {
        return Refuse(why, error.line > 0
                               ? QStringLiteral("line %1: %2").arg(error.line).arg(error.reason)
                               : error.reason);
    }
    QHash<QString, QString> values;
    QStringList reminderKeys;
    for (const IniEntry& e : *entries) {
        if (e.section != kSection) {
            return Refuse(why, QCoreApplication::translate("quillet::sync::SyncFolder",
                                                           "it holds a section other than [Note]"));
        }
        // Without this check the later value would silently replace the earlier one in the hash.
        if (values.contains(e.key)) {
            return Refuse(why, QCoreApplication::translate("quillet::sync::SyncFolder",
                                                           "it holds \"%1\" twice")
                                   .arg(e.key.left(20)));
        }
        values.insert(e.key, e.value);
        // Keys this code does not know are neither refused nor kept in the note.
        if (IsReminderKey(e.key)) {
            reminderKeys.append(e.key);
        }
    }
    const QString format = values.value(QStringLiteral("format"));
    if (format != kFormat) {
        return Refuse(why, format.isEmpty()
                               ? QCoreApplication::translate("quillet::sync::SyncFolder",
                                                             "it is no note file")
                               : QCoreApplication::translate("quillet::sync::SyncFolder",
                                                             "it was written by a later Quillet"));
    }
    NoteFile note;
    // A missing id reads as an empty string, which IsNoteId refuses.
    note.id = values.value(QStringLiteral("id"));
    if (!IsNoteId(note.id)) {
        return Refuse(why, QCoreApplication::translate("quillet::sync::SyncFolder",
                                                       "its id is not one Quillet gives"));
    }
    note.stamp = QDateTime::fromString(values.value(QStringLiteral("stamp")), Qt::ISODateWithMs);
    if (!note.stamp.isValid()) {
        return Refuse(why, QCoreApplication::translate("quillet::sync::SyncFolder",
                                                       "it has no time it was written"));
    }
    note.stamp = note.stamp.toUTC();
    const auto deleted = values.constFind(QStringLiteral("deleted"));
    const bool hasText = values.contains(QStringLiteral("text"));
    if (deleted != values.cend()) {
        // Only the exact text "True" marks a tombstone; any other value refuses the file instead
        // of making it a living note.
        if (*deleted != kTrue || hasText || values.contains(QStringLiteral("lock")) ||
            !reminderKeys.isEmpty()) {
            return Refuse(why, QCoreApplication::translate("quillet::sync::SyncFolder",
                                                           "it is both a note and a deleted one"));
        }
        note.deleted = true;
        return note;
    }
    if (!hasText) {
        return Refuse(why,
                      QCoreApplication::translate("quillet::sync::SyncFolder", "it holds no text"));
    }
    note.text = values.value(QStringLiteral("text"));
    note.lock = values.value(QStringLiteral("lock"));
    if (!note.lock.isEmpty()) {
        if (!IsPlainLine(note.lock, kMaxLockLength)) {
            return Refuse(why, QCoreApplication::translate("quillet::sync::SyncFolder",
                                                           "its password lock is malformed"));
        }
        // A locked note travels sealed, or not at all.
        if (!IsSealed(note.text)) {
            return Refuse(why,
                          QCoreApplication::translate("quillet::sync::SyncFolder",
                                                      "it is locked but its text is not sealed"));
        }
    }
    // In the order of their numbers, which need not run without gaps.
    std::sort(reminderKeys.begin(), reminderKeys.end(), [](const QString& a, const QString& b) {
        // Compared as numbers: as text, "reminder10" would come before "reminder2".
        return a.mid(8).toInt() < b.mid(8).toInt();
    });
    for (const QString& key : reminderKeys) {
        const QString r = values.value(key);
        // One bad reminder refuses the whole file, so a note is never taken in with a reminder
        // silently missing.
        if (!IsPlainLine(r, kMaxReminderLength)) {
            return Refuse(why, QCoreApplication::translate("quillet::sync::SyncFolder",
                                                           "a reminder is malformed"));
        }
        note.reminders.append(r);
    }
    return note;
}

FileName ClassifyName(const QString& name) {
    FileName f;
    // The shortest name is 32 + 5 = 37 characters. An id followed by " (1).note" has 41 and is a
    // conflict copy; a name starting with a dot fails the id check.
    if (name.size() < kIdLength + kSuffix.size() || name.size() > kMaxNameLength ||
        !name.endsWith(kSuffix) || !IsNoteId(QStringView(name).left(kIdLength))) {
        return f;
    }
    f.id = name.left(kIdLength);
    f.kind = name.size() == kIdLength + kSuffix.size() ? FileName::Kind::Note
                                                       : FileName::Kind::ConflictCopy;
    return f;
}

QString NoteFileName(const QString& id) {
    return id + kSuffix;
}

// The stamp stays unset and has to be filled in before Encode, since Decode refuses a file without
// a valid one.
NoteFile FromStored(const StoredNote& note) {
    NoteFile f;
    f.id = note.id;
    f.text = note.text;
    f.lock = note.lock;
    for (const QString& r : note.reminders) {
        // A record too short or too long to be a date and a time never fires: it does not
        // travel.
        const QString when = ReminderRecord::DateTimePartOf(r);
        // Reminders past the first kMaxReminders usable ones are left out.
        if (IsPlainLine(when, kMaxReminderLength) && f.reminders.size() < kMaxReminders) {
            f.reminders.append(when);
        }
    }
    return f;
}

// Stamp and deletion mark have no place in a stored note, so this suits living notes only.
StoredNote ToStored(const NoteFile& note) {
    StoredNote s;
    s.id = note.id;
    s.text = note.text;
    s.lock = note.lock;
    for (const QString& r : note.reminders) {
        // The key is the note's number here; the store gives it when it places the note.
        s.reminders.append(r + QLatin1String(", ") + NoteKey(0));
    }
    return s;
}

} // namespace quillet::sync
