// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/notekeys.h"

#include "store/settingsstore.h"

#include <QList>

namespace quillet {

QString NoteKey(int n) {
    // Keys are looked up in every loop over notes and records; hand out shared copies.
    static const QList<QString> keys = [] {
        QList<QString> k;
        k.reserve(kMaxNotes + 1);
        for (int i = 0; i <= kMaxNotes; ++i) {
            k.append(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
        }
        return k;
    }();
    if (n >= 0 && n <= kMaxNotes) {
        return keys[n];
    }
    // Record keys beyond the note numbers need no padding; a large "Times" reads them all.
    if (n > kMaxNotes) {
        return QString::number(n);
    }
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

std::optional<int> NoteNumber(QStringView key) {
    // Nine digits stay within an int; no store holds that many records.
    if (key.size() < 3 || key.size() > 9 || (key.size() > 3 && key[0] == u'0')) {
        return std::nullopt;
    }
    int n = 0;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QString ReminderRecord::Make(const QString& date, const QString& hhmmss, const QString& noteKey) {
    return date.trimmed() + u' ' + hhmmss.trimmed() + QLatin1String(", ") + noteKey;
}

QString ReminderRecord::NoteKeyOf(const QString& record) {
    return record.size() >= 3 ? record.right(3) : QString();
}

QString ReminderRecord::DateTimePartOf(const QString& record) {
    return record.size() > 5 ? record.left(record.size() - 5) : QString();
}

QString ReminderRecord::DatePartOf(const QString& record) {
    return record.size() > 14 ? record.left(record.size() - 14) : QString();
}

bool ReminderRecord::Names(const QString& record, int note) {
    return !record.isEmpty() && NoteKeyOf(record) == NoteKey(note);
}

void RemoveReminderRecord(SettingsStore& store, int k) {
    const auto count = store.CountKeys(kTimes);
    if (!count || k < 1 || k >= *count) {
        return;
    }
    const QString last = NoteKey(*count - 1);
    if (k != *count - 1) {
        store.WriteValue(kTimes, NoteKey(k), store.ReadValue(kTimes, last));
    }
    store.DeleteKey(kTimes, last);
}

} // namespace quillet
