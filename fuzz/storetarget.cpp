// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzztargets.h"
#include "scratch.h"

#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"
#include "store/storecontent.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace quillet::fuzz {

namespace {

// Sections without keys are not kept: to every reader they are the same as missing ones.
IniData WithoutEmptySections(IniData data) {
    data.removeIf([](const auto& section) { return section.value().isEmpty(); });
    return data;
}

// Looks from the data to the store. Comparing key counts also catches extra keys in a section, but
// a section found only in the store goes unnoticed. An empty section is expected to have no count
// at all, the same as a missing one.
bool StoreHolds(const SettingsStore& store, const IniData& data) {
    for (auto s = data.cbegin(); s != data.cend(); ++s) {
        if (store.CountKeys(s.key()) !=
            (s->isEmpty() ? std::nullopt : std::optional(int(s->size())))) {
            return false;
        }
        for (auto k = s->cbegin(); k != s->cend(); ++k) {
            // The default differs from an empty value, so a lost key is not taken for an empty
            // one.
            if (store.ReadValue(s.key(), k.key(), QStringLiteral("\x01missing")) != k.value()) {
                return false;
            }
        }
    }
    return true;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The mask drops the file type bits, and the rest must be exactly 0600: read and write for the
// owner, nothing for others.
bool IsPrivate(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0777) == 0600;
}

void CheckText(const std::optional<IniData>& parsed, const IniParseError& error) {
    if (!parsed) {
        Check(!error.reason.isEmpty(), "a refused file says why");
        return;
    }
    const QByteArray written = IniFile::Serialize(*parsed);
    const auto again = IniFile::Parse(written);
    Check(again.has_value(), "what the store writes, it reads");
    if (again) {
        // Serializing drops empty sections, so they are taken out of the expected side before
        // comparing.
        Check(*again == WithoutEmptySections(*parsed), "writing and reading back changes nothing");
        Check(IniFile::Serialize(*again) == written, "writing the same data gives the same file");
    }
}

QStringList Identities(const StoreContent& content) {
    QStringList ids;
    for (const StoredNote& n : content.notes) {
        // The length in front keeps text and lock apart: text "ab" with lock "c" gives "2:abc",
        // while "a" with "bc" gives "1:abc". Sorting the list makes the comparison blind to the
        // numbering of the notes.
        ids.append(QString::number(n.text.size()) + u':' + n.text + n.lock);
    }
    ids.sort();
    return ids;
}

// A repaired store needs no repair again, and a merge with one side unchanged is the other side.
void CheckNotes(const IniEntries& entries) {
    const StoreContent content = Dissect(entries);
    const IniData repaired = Assemble(content);
    QStringList repairs;
    // The repaired data goes back through entries, the form Dissect takes, so the second pass sees
    // what a reader of the repaired file would.
    const StoreContent again = Dissect(IniFile::ToEntries(repaired), &repairs);
    Check(repairs.isEmpty(), "a repaired store needs no repair");
    Check(Assemble(again) == repaired, "repairing a repaired store changes nothing");
    Check(again.notes.size() == content.notes.size(), "a repair keeps every note");

    // Ours: every third note dropped and a note added; theirs: the first note changed.
    StoreContent ours = again;
    // Going from the back keeps the indices still to be visited valid after each removal. Of seven
    // notes, those at 6, 3 and 0 go, leaving four before the new one is added.
    for (qsizetype i = ours.notes.size() - 1; i >= 0; i -= 3) {
        ours.notes.removeAt(i);
    }
    ours.notes.append({QStringLiteral("\x01ours"), {}, {}, {}});
    StoreContent theirs = again;
    if (!theirs.notes.isEmpty()) {
        theirs.notes.front().text += QStringLiteral("\x01theirs");
    }
    // The arguments of Merge are the common base, ours and theirs; here ours equals the base. The
    // assembled data must match in full, numbering included.
    Check(Assemble(Merge(again, again, theirs)) == Assemble(theirs),
          "what only they changed is taken as they have it");
    // Only texts and locks are compared here, so the merge may number the notes differently from
    // ours.
    Check(Identities(Merge(again, ours, again)) == Identities(ours),
          "what only we changed is kept as we have it");
    NoteRenumbering map;
    const StoreContent both = Merge(again, ours, theirs, &map);
    // The old numbers are those of ours, not of the base, and the new ones are those of the merged
    // result.
    Check(map.oldCount == ours.notes.size() && map.newCount == both.notes.size(),
          "the renumbering covers every note");
    // Notes are numbered from 1 and 0 means the note is gone, hence the - 1 when indexing the
    // lists.
    for (int n = 1; n <= map.oldCount; ++n) {
        const int to = map.Follow(n);
        Check(to >= 0 && to <= map.newCount, "a note follows to a note or to nothing");
        if (to > 0) {
            Check(both.notes[to - 1].text == ours.notes[n - 1].text, "a note follows to itself");
        }
    }
}

// A file that loads is committed and loads back the same (repaired once, when it needed it, with
// the original kept beside it); one that does not is kept aside, byte for byte, and never
// overwritten.
void CheckStoreFile(const QByteArray& bytes, const std::optional<IniEntries>& entries) {
    const QString folder = FreshScratchFolder();
    const QString path = folder + QLatin1String("/Quillet v1.0.ini");
    {
        // The inner block closes the file, which flushes the bytes to disk before the store opens
        // the same path. An input that cannot be written is skipped, as it would say nothing about
        // the store.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            return;
        }
    }
    QStringList repairs;
    std::optional<IniData> held;
    if (entries) {
        const StoreContent content = Dissect(*entries, &repairs);
        // The content expected after loading: the entries as they stand when no repair was needed,
        // else the repaired content. It stays empty for a file that was refused, which selects the
        // other branch below.
        held = repairs.isEmpty() ? IniFile::ToData(*entries) : Assemble(content);
    }
    // Declared outside the block because the file kept aside is read again after the commit.
    QString aside;
    {
        // The block ends this store's life before a second one opens the same path, so the second
        // has to take its content from the file.
        SettingsStore store(path);
        if (held) {
            Check(store.SetAsidePath().isEmpty() && store.LoadProblem().isEmpty(),
                  "a file that parses loads");
            Check(StoreHolds(store, *held), "the store holds what the file holds");
            Check(store.RepairsMade() == repairs, "a file is repaired when it needs it");
            if (!repairs.isEmpty()) {
                Check(ReadAll(store.RepairCopy()) == bytes, "a repaired file is kept as it was");
            }
        } else {
            aside = store.SetAsidePath();
            Check(!aside.isEmpty() && aside != path, "an unreadable file is moved aside");
            Check(ReadAll(aside) == bytes, "the file kept aside is the file as it was");
            // A missing section has no count, which is how an empty store shows here.
            Check(!store.CountKeys(kNotes) && !store.CountKeys(kOptions),
                  "an unreadable file starts an empty store");
        }
        // A write undone: the store is dirty but its content is what was loaded.
        store.WriteValue(kOptions, QStringLiteral("\x01"), QStringLiteral("x"));
        store.DeleteKey(kOptions, QStringLiteral("\x01"));
        // A change that stays, unlike the pair above. It replaces any "000" the input had, so the
        // expected data below sets the same key to the same empty value.
        store.WriteValue(kTimes, QStringLiteral("000"), QString());
        Check(store.Commit(), "a commit to a writable folder succeeds");
    }
    Check(IsPrivate(path), "the store file is private to the user");
    SettingsStore reloaded(path);
    Check(reloaded.LoadProblem().isEmpty(), "a committed store loads");
    Check(reloaded.RepairsMade().isEmpty(), "a file is repaired once");
    // The commit drops empty sections, so they are not expected back. After a refused file the
    // expectation starts from nothing, and kTimes with its one empty key is all that must be
    // found.
    IniData expected = held ? WithoutEmptySections(*held) : IniData();
    expected[kTimes][QStringLiteral("000")] = QString();
    Check(StoreHolds(reloaded, expected), "a committed store loads back what it held");
    if (!aside.isEmpty()) {
        Check(ReadAll(aside) == bytes, "the commit left the file kept aside alone");
    }
}

} // namespace

// The same bytes are checked at three levels: as text, as notes and as a real file on disk.
// Refused bytes skip only the notes, since the file check has its own promises for them.
int StoreFile(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniParseError error;
    const auto parsed = IniFile::Parse(bytes, &error);
    CheckText(parsed, error);
    const auto entries = IniFile::ParseEntries(bytes);
    // Two readers of one format must agree on what they accept; otherwise the text checks and the
    // file checks would judge the same input differently.
    Check(entries.has_value() == parsed.has_value(), "entries are read where the file is");
    if (entries) {
        CheckNotes(*entries);
    }
    CheckStoreFile(bytes, entries);
    return 0;
}

} // namespace quillet::fuzz
