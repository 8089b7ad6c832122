// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/storecontent.h"

#include "store/notekeys.h"
#include "store/options.h"
#include "store/secrets.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace quillet {

namespace {

constexpr const char* kTwice =
    QT_TRANSLATE_NOOP("quillet::SettingsStore", "a value was stored twice under one name");
constexpr const char* kNoNumber =
    QT_TRANSLATE_NOOP("quillet::SettingsStore", "a note was stored under a name that is no number");
constexpr const char* kGaps =
    QT_TRANSLATE_NOOP("quillet::SettingsStore", "the note numbers had gaps");
constexpr const char* kRecordGaps =
    QT_TRANSLATE_NOOP("quillet::SettingsStore", "the reminder records had gaps");
constexpr const char* kLoneLock =
    QT_TRANSLATE_NOOP("quillet::SettingsStore", "a password lock belonged to no note");

bool IsDigits(const QString& key) {
    return !key.isEmpty() &&
           std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Keys in the order the bar numbers them: numbers by value, then other names. Numbers of any
// length compare without converting them, so no hand-typed key can overflow.
bool KeyLess(const QString& a, const QString& b) {
    const bool an = IsDigits(a);
    const bool bn = IsDigits(b);
    if (an != bn) {
        return an;
    }
    if (!an) {
        return a < b;
    }
    auto stripped = [](const QString& k) {
        qsizetype i = 0;
        while (i + 1 < k.size() && k[i] == u'0') {
            ++i;
        }
        return QStringView(k).mid(i);
    };
    const QStringView sa = stripped(a);
    const QStringView sb = stripped(b);
    if (sa.size() != sb.size()) {
        return sa.size() < sb.size();
    }
    return sa < sb;
}

// The repairs are told to the user, in the user's language.
void Note(QStringList* repairs, const char* what) {
    const QString why = QCoreApplication::translate("quillet::SettingsStore", what);
    if (repairs && !repairs->contains(why)) {
        repairs->append(why);
    }
}

// Whether `key` is NoteKey(n), without making the key: a file is looked at before anything
// else needs the keys.
bool IsKeyOf(const QString& key, int n) {
    const int digits = n > 999 ? int(QString::number(n).size()) : 3;
    if (key.size() != digits) {
        return false;
    }
    for (qsizetype i = key.size() - 1; i >= 0; --i, n /= 10) {
        if (key[i] != QChar(u'0' + char16_t(n % 10))) {
            return false;
        }
    }
    return true;
}

// Keys "000" (or "001") up to the last without a gap.
bool Dense(const QList<const IniEntry*>& sorted, int first) {
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (!IsKeyOf(sorted[i]->key, int(i) + first)) {
            return false;
        }
    }
    return true;
}

void SortByKey(QList<const IniEntry*>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const IniEntry* a, const IniEntry* b) { return KeyLess(a->key, b->key); });
}

// Several notes under one key share its locks in file order: the sealed ones first, as only a
// sealed text needs the lock it was sealed with.
void HandOutLocks(const QList<int>& notes, const QStringList& locks, QList<StoredNote>& out) {
    if (notes.size() == 1) {
        // One note, as every reader of the file has always seen it: the last lock counts.
        out[notes.front()].lock = locks.back();
        return;
    }
    QList<int> order;
    for (int n : notes) {
        if (IsSealed(out[n].text)) {
            order.append(n);
        }
    }
    for (int n : notes) {
        if (!IsSealed(out[n].text)) {
            order.append(n);
        }
    }
    for (qsizetype i = 0; i < order.size() && i < locks.size(); ++i) {
        out[order[i]].lock = locks[i];
    }
}

// Records compared without the key they end in: a note that moved still has the same reminders.
bool SameReminders(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (QStringView(a[i]).chopped(qMin<qsizetype>(3, a[i].size())) !=
            QStringView(b[i]).chopped(qMin<qsizetype>(3, b[i].size()))) {
            return false;
        }
    }
    return true;
}

QString Identity(const StoredNote& note) {
    return QString::number(note.text.size()) + u':' + note.text + note.lock;
}

std::optional<QString> ValueIn(const IniData& data, const QString& section, const QString& key) {
    const auto s = data.constFind(section);
    if (s == data.cend()) {
        return std::nullopt;
    }
    const auto v = s->constFind(key);
    if (v == s->cend()) {
        return std::nullopt;
    }
    return *v;
}

std::optional<qint64> Count(const std::optional<QString>& value) {
    if (!value) {
        return 0;
    }
    bool ok = false;
    const qint64 n = value->trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// The counts each run adds to: both sides' increments add up.
bool IsCount(const QString& section, const QString& key) {
    return section == kOptions &&
           (key == OptionKey(Option::StartCount) || key == OptionKey(Option::MinutesUsed));
}

qint64 Saturated(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

std::optional<QString> MergedValue(const QString& section, const QString& key,
                                   const std::optional<QString>& base,
                                   const std::optional<QString>& ours,
                                   const std::optional<QString>& theirs) {
    if (ours == base) {
        return theirs;
    }
    if (theirs == base) {
        return ours;
    }
    if (IsCount(section, key)) {
        const auto b = Count(base);
        const auto o = Count(ours);
        const auto t = Count(theirs);
        if (b && o && t) {
            qint64 ourPart = 0;
            if (!__builtin_sub_overflow(*o, *b, &ourPart)) {
                return QString::number(Saturated(*t, ourPart));
            }
        }
    }
    return ours;
}

IniData MergeRest(const IniData& base, const IniData& ours, const IniData& theirs) {
    IniData out;
    QStringList sections = base.keys() + ours.keys() + theirs.keys();
    sections.removeDuplicates();
    for (const QString& section : sections) {
        QStringList keys =
            base.value(section).keys() + ours.value(section).keys() + theirs.value(section).keys();
        keys.removeDuplicates();
        for (const QString& key : keys) {
            const auto value =
                MergedValue(section, key, ValueIn(base, section, key), ValueIn(ours, section, key),
                            ValueIn(theirs, section, key));
            if (value) {
                out[section][key] = *value;
            }
        }
    }
    return out;
}

} // namespace

int NoteRenumbering::Follow(int n) const {
    if (n <= 0) {
        return 0;
    }
    if (n > oldCount) {
        return n - oldCount + newCount;
    }
    return n - 1 < newNumber.size() ? newNumber[n - 1] : 0;
}

bool NoteRenumbering::KeepsAll() const {
    if (oldCount != newCount) {
        return false;
    }
    for (qsizetype i = 0; i < newNumber.size(); ++i) {
        if (newNumber[i] != int(i) + 1) {
            return false;
        }
    }
    return true;
}

NoteRenumbering NoteRenumbering::Same(int count) {
    NoteRenumbering map{count, count, {}};
    for (int n = 1; n <= count; ++n) {
        map.newNumber.append(n);
    }
    return map;
}

StoreContent Dissect(const IniEntries& entries, QStringList* repairs) {
    StoreContent content;
    QList<const IniEntry*> notes;
    QList<const IniEntry*> records;
    QList<const IniEntry*> locks;
    QList<const IniEntry*> ids;
    QHash<QString, QSet<QString>> seen;
    for (const IniEntry& e : entries) {
        QSet<QString>& keys = seen[e.section];
        if (keys.contains(e.key)) {
            Note(repairs, kTwice);
        }
        keys.insert(e.key);
        if (e.section == kNotes) {
            notes.append(&e);
        } else if (e.section == kTimes) {
            records.append(&e);
        } else if (e.section == kOptions && IsDigits(e.key)) {
            locks.append(&e);
        } else if (e.section == kIds) {
            ids.append(&e);
        } else {
            content.rest[e.section][e.key] = e.value;
        }
    }

    SortByKey(notes);
    if (!Dense(notes, 1)) {
        const bool named = std::any_of(notes.begin(), notes.end(),
                                       [](const IniEntry* e) { return !IsDigits(e->key); });
        Note(repairs, named ? kNoNumber : kGaps);
    }
    QHash<QString, QList<int>> notesByKey;
    for (const IniEntry* e : notes) {
        notesByKey[e->key].append(int(content.notes.size()));
        content.notes.append({e->value, {}, {}, {}});
    }

    QHash<QString, QStringList> locksByKey;
    QStringList lockOrder;
    for (const IniEntry* e : locks) {
        if (!locksByKey.contains(e->key)) {
            lockOrder.append(e->key);
        }
        locksByKey[e->key].append(e->value);
    }
    for (const QString& key : lockOrder) {
        const QList<int> owners = notesByKey.value(key);
        const QStringList& values = locksByKey[key];
        if (owners.isEmpty()) {
            // An empty value locks nothing; a verifier without its note opens nothing.
            if (std::any_of(values.begin(), values.end(),
                            [](const QString& v) { return !v.isEmpty(); })) {
                Note(repairs, kLoneLock);
            }
            continue;
        }
        HandOutLocks(owners, values, content.notes);
    }

    // Several notes under one key (a key stored twice) take its ids in file order.
    QHash<QString, qsizetype> idsGiven;
    for (const IniEntry* e : ids) {
        const QList<int> owners = notesByKey.value(e->key);
        qsizetype& given = idsGiven[e->key];
        if (given < owners.size()) {
            content.notes[owners[given++]].id = e->value;
        }
    }

    SortByKey(records);
    if (!Dense(records, 0) && !Dense(records, 1)) {
        Note(repairs, kRecordGaps);
    }
    for (const IniEntry* e : records) {
        if (e->value.isEmpty()) {
            continue;
        }
        // A record names its note by its last three characters. One naming no note belongs to
        // none and would otherwise wait for whatever note later takes that number.
        const auto owner = notesByKey.constFind(ReminderRecord::NoteKeyOf(e->value));
        if (owner != notesByKey.cend()) {
            content.notes[owner->front()].reminders.append(e->value);
        }
    }
    return content;
}

StoreContent Dissect(const IniData& data) {
    return Dissect(IniFile::ToEntries(data));
}

IniData Assemble(const StoreContent& content) {
    IniData data = content.rest;
    data[kTimes][NoteKey(0)] = QString();
    int record = 1;
    for (qsizetype i = 0; i < content.notes.size(); ++i) {
        const StoredNote& note = content.notes[i];
        const int n = int(i) + 1;
        const QString key = NoteKey(n);
        data[kNotes][key] = note.text;
        if (!note.lock.isEmpty()) {
            data[kOptions][key] = note.lock;
        }
        if (!note.id.isEmpty()) {
            data[kIds][key] = note.id;
        }
        // A record names notes up to 999 only: its key is its last three characters.
        if (n > kMaxNotes) {
            continue;
        }
        for (const QString& r : note.reminders) {
            data[kTimes][NoteKey(record++)] = r.left(r.size() - 3) + key;
        }
    }
    data.removeIf([](const auto& section) { return section.value().isEmpty(); });
    return data;
}

StoreContent Merge(const StoreContent& base, const StoreContent& ours, const StoreContent& theirs,
                   NoteRenumbering* map) {
    const auto& b = base.notes;
    const auto& o = ours.notes;
    const auto& t = theirs.notes;

    // Which of our notes are base notes left as they were, and which we added or changed.
    QHash<QString, QList<int>> baseFree;
    for (qsizetype i = 0; i < b.size(); ++i) {
        baseFree[Identity(b[i])].append(int(i));
    }
    QList<int> oursFromBase(o.size(), -1);
    QList<bool> baseKept(b.size(), false);
    for (qsizetype j = 0; j < o.size(); ++j) {
        QList<int>& free = baseFree[Identity(o[j])];
        if (!free.isEmpty()) {
            const int i = free.takeFirst();
            oursFromBase[j] = i;
            baseKept[i] = true;
        }
    }
    // A note we added under the number of one we gave up is that note, changed: it goes where
    // theirs still has the one it replaced.
    QList<int> replacedBy(b.size(), -1);
    for (qsizetype j = 0; j < o.size() && j < b.size(); ++j) {
        if (oursFromBase[j] < 0 && !baseKept[j]) {
            replacedBy[j] = int(j);
        }
    }

    QHash<QString, QList<int>> theirsFree;
    for (qsizetype k = 0; k < t.size(); ++k) {
        theirsFree[Identity(t[k])].append(int(k));
    }
    constexpr int kKeep = -1;
    constexpr int kDrop = -2;
    QList<int> fate(t.size(), kKeep); // kKeep, kDrop, or the index of our note taking its place
    QList<bool> placed(o.size(), false);
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (baseKept[i]) {
            continue;
        }
        QList<int>& free = theirsFree[Identity(b[i])];
        if (free.isEmpty()) {
            continue; // they changed or deleted it too: their version stands
        }
        const int k = free.takeFirst();
        fate[k] = replacedBy[i] >= 0 ? replacedBy[i] : kDrop;
        if (replacedBy[i] >= 0) {
            placed[replacedBy[i]] = true;
        }
    }
    QList<int> sameAsOurs(t.size(), -1);
    for (qsizetype j = 0; j < o.size(); ++j) {
        if (oursFromBase[j] < 0) {
            continue;
        }
        QList<int>& free = theirsFree[Identity(o[j])];
        if (!free.isEmpty()) {
            sameAsOurs[free.takeFirst()] = int(j);
        }
    }

    StoreContent merged;
    QList<int> newNumber(o.size(), 0);
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (fate[k] == kDrop) {
            continue;
        }
        if (fate[k] >= 0) {
            merged.notes.append(o[fate[k]]);
            newNumber[fate[k]] = int(merged.notes.size());
            continue;
        }
        StoredNote note = t[k];
        if (const int j = sameAsOurs[k]; j >= 0) {
            if (!SameReminders(o[j].reminders, b[oursFromBase[j]].reminders)) {
                note.reminders = o[j].reminders;
            }
            newNumber[j] = int(merged.notes.size()) + 1;
        }
        merged.notes.append(std::move(note));
    }
    for (qsizetype j = 0; j < o.size(); ++j) {
        if (oursFromBase[j] < 0 && !placed[j]) {
            merged.notes.append(o[j]);
            newNumber[j] = int(merged.notes.size());
        }
    }
    merged.rest = MergeRest(base.rest, ours.rest, theirs.rest);
    if (map) {
        *map = {int(o.size()), int(merged.notes.size()), newNumber};
    }
    return merged;
}

} // namespace quillet
