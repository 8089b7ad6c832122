// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>
#include <system_error>

namespace quillet {

namespace {

QString Stamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

constexpr auto kUnsavedInfix = ".unsaved-";

} // namespace

SettingsStore::SettingsStore(QString filePath, QObject* parent)
    : QObject(parent), path_(std::move(filePath)), today_([] { return QDate::currentDate(); }) {
    const QFileInfo info(path_);
    dir_ = info.absolutePath();
    name_ = info.fileName();
    journalName_ = journal::NameFor(name_);
    retry_.setSingleShot(true);
    retry_.setInterval(5000);
    connect(&retry_, &QTimer::timeout, this, [this] { Commit(); });
    settle_.setSingleShot(true);
    Load();
}

SettingsStore::~SettingsStore() {
    // Nothing is left to follow a merge now; what is pending still reaches the disk.
    blockSignals(true);
    CommitWhole();
}

QString SettingsStore::DefaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QLatin1String("/.config");
    }
    return base + QLatin1String("/Quillet/") + QLatin1String(kAppName) + QLatin1String(".ini");
}

void SettingsStore::Load() {
    // A folder that is missing is made at the first commit; one that must not be used is
    // neither read nor written.
    folder_ = storefile::Folder::Open(dir_, false);
    if (!folder_.IsOpen()) {
        return;
    }
    storefile::RemoveStaleTemporaries(folder_, name_);
    const storefile::ReadResult read =
        storefile::Read(folder_, name_, storefile::kMaxBytes, storefile::Hashing::Later);
    using Status = storefile::ReadResult::Status;
    if (read.status == Status::Missing) {
        // A journal without its file: the file was removed or replaced by nothing.
        IniData none;
        TakeJournal(none);
        return;
    }
    loadedModified_ = QFileInfo(path_).lastModified();
    IniParseError error;
    std::optional<IniEntries> entries;
    if (read.status == Status::Ok) {
        entries = IniFile::ParseEntries(read.bytes, &error);
    } else {
        error.reason = read.why;
    }
    if (!entries) {
        // Never overwrite what we could not understand: the user may still recover notes from
        // it. Its journal goes with it.
        loadProblem_ = error.line > 0
                           ? tr("line %1: %2").arg(QString::number(error.line), error.reason)
                           : error.reason;
        asidePending_ = true;
        setAside_ = path_;
        QString ignored;
        MoveAside(&ignored);
        storefile::MoveAside(folder_, journalName_, QLatin1String(".corrupt-") + Stamp());
        return;
    }
    disk_ = read.identity;
    try {
        // The bytes go as soon as they are hashed: the task's state lives on with the hash.
        hashing_ = std::async(std::launch::async, [bytes = read.bytes]() mutable {
                       const QByteArray hash = storefile::Hash(bytes);
                       bytes = QByteArray();
                       return hash;
                   }).share();
    } catch (const std::system_error&) {
        disk_.hash = storefile::Hash(read.bytes); // no thread to be had: here, then
    }
    IniData stored = IniFile::ToData(*entries);
    FileIsData();
    const bool replayed = TakeJournal(stored);
    if (replayed) {
        // The file is what the journal's changes apply to.
        fileContent_ = IniFile::ToData(*entries);
    }
    QStringList repairs;
    const StoreContent content =
        replayed ? Dissect(IniFile::ToEntries(stored), &repairs) : Dissect(*entries, &repairs);
    Committed();
    if (repairs.isEmpty()) {
        data_ = std::move(stored);
        Reloaded();
        return;
    }
    // A note list with gaps hides notes and lets New write over one; a value stored twice would
    // be dropped unseen. The notes are renumbered once, each with its lock and records, and the
    // file as it was is kept: the next start finds a file as the program writes it.
    repairs_ = repairs;
    if (!fileContent_) {
        fileContent_ = IniFile::ToData(*entries);
    }
    data_ = Assemble(content);
    Reloaded();
    uncopied_ = read.bytes;
    KeepRepairCopy();
    wholeNeeded_ = true;
    MarkDirty();
}

bool SettingsStore::TakeJournal(IniData& store) {
    const storefile::ReadResult read = storefile::Read(folder_, journalName_);
    if (read.status != storefile::ReadResult::Status::Ok) {
        // Missing, or something that is no file of ours: nothing to take, and it is never
        // written to (starting a journal there fails, and the store is written whole).
        return false;
    }
    const JournalContent journal = journal::Parse(read.bytes);
    if (journal.valid && disk_.exists && journal.base == DiskHash()) {
        journal::Apply(journal.ops, store);
        if (!journal_.Resume(folder_, journalName_, journal) && !journal.ops.isEmpty()) {
            // It cannot be written on: the changes reach the file itself at the first commit.
            wholeNeeded_ = true;
            MarkDirty();
        }
        return !journal.ops.isEmpty();
    }
    if (journal.valid && !journal.ops.isEmpty() && !journal.folds.contains(DiskHash())) {
        // Changes this program committed to a file that another writer has replaced since (a
        // restored copy, a hand edit, a sync tool) while the program was not there to merge:
        // the file is taken as it is, never undone by them, and they are kept beside it, on
        // top of it, for the user to choose, as the start tells.
        IniData theirsAndOurs = store;
        journal::Apply(journal.ops, theirsAndOurs);
        if (!storefile::KeepCopy(folder_, name_, QLatin1String(kUnsavedInfix) + Stamp(),
                                 IniFile::Serialize(theirsAndOurs))) {
            journalBlocked_ = true;
            return false;
        }
    }
    // Done with: folded into the file before a kill could remove it, or holding nothing.
    journal_.Remove(folder_, journalName_);
    return false;
}

bool SettingsStore::KeepRepairCopy() {
    if (uncopied_.isNull()) {
        return true;
    }
    // The file is overwritten only once its copy exists; failing that, the commit waits.
    const auto copy =
        storefile::KeepCopy(folder_, name_, QLatin1String(".before-repair-") + Stamp(), uncopied_);
    if (!copy) {
        return false;
    }
    repairCopy_ = dir_ + u'/' + *copy;
    uncopied_ = QByteArray();
    return true;
}

bool SettingsStore::OpenFolder(bool create, QString* reason) {
    if (folder_.IsOpen()) {
        return true;
    }
    folder_ = storefile::Folder::Open(dir_, create);
    if (!folder_.Refusal().isEmpty()) {
        *reason = tr("the folder \"%1\" cannot be used: %2").arg(dir_, folder_.Refusal());
        return false;
    }
    if (!folder_.IsOpen()) {
        *reason = folder_.Failure();
        return false;
    }
    return true;
}

bool SettingsStore::MoveAside(QString* reason) {
    const auto aside = storefile::MoveAside(folder_, name_, QLatin1String(".corrupt-") + Stamp());
    if (!aside) {
        *reason = tr("the unreadable store file cannot be moved aside");
        return false;
    }
    setAside_ = dir_ + u'/' + *aside;
    asidePending_ = false;
    SetDisk({});
    return true;
}

QStringList SettingsStore::DailyCopies() const {
    QStringList paths;
    for (const QString& name : storefile::DailyCopies(folder_, name_)) {
        paths.append(dir_ + u'/' + name);
    }
    return paths;
}

QString SettingsStore::ReadValue(const QString& section, const QString& key) const {
    const auto s = data_.constFind(section);
    if (s == data_.cend()) {
        return {};
    }
    return s->value(key);
}

QString SettingsStore::ReadValue(const QString& section, const QString& key,
                                 const QString& fallback) const {
    const auto s = data_.constFind(section);
    if (s == data_.cend()) {
        return fallback;
    }
    const auto v = s->constFind(key);
    return v == s->cend() ? fallback : *v;
}

QString SettingsStore::ReadValue(const QString& section, const QString& key,
                                 qint64 fallback) const {
    const auto s = data_.constFind(section);
    if (s != data_.cend()) {
        if (const auto v = s->constFind(key); v != s->cend()) {
            return *v;
        }
    }
    return QString::number(fallback);
}

void SettingsStore::WriteValue(const QString& section, const QString& key, const QString& value) {
    auto& s = data_[section];
    const auto v = s.constFind(key);
    if (v != s.cend() && *v == value) {
        return;
    }
    Remember(section, key);
    if (v == s.cend()) {
        KeyCame(section, key);
    }
    s.insert(key, value);
    MarkDirty();
    Touched(section, key);
}

bool SettingsStore::HasKey(const QString& section, const QString& key) const {
    const auto s = data_.constFind(section);
    return s != data_.cend() && s->contains(key);
}

std::optional<int> SettingsStore::CountKeys(const QString& section) const {
    const auto s = data_.constFind(section);
    if (s == data_.cend() || s->isEmpty()) {
        return std::nullopt;
    }
    return int(s->size());
}

QStringList SettingsStore::Keys(const QString& section) const {
    const auto s = data_.constFind(section);
    return s == data_.cend() ? QStringList() : s->keys();
}

bool SettingsStore::DeleteKey(const QString& section, const QString& key) {
    const auto s = data_.find(section);
    if (s == data_.end() || !s->contains(key)) {
        return false;
    }
    Remember(section, key);
    s->remove(key);
    KeyWent(section, key);
    if (s->isEmpty()) {
        data_.erase(s);
    }
    MarkDirty();
    Touched(section, key);
    return true;
}

void SettingsStore::DeleteSection(const QString& section) {
    const auto s = data_.constFind(section);
    if (s != data_.cend() && !fileContent_ && !fileSections_.contains(section)) {
        // What the file holds of it: what it holds now, with the keys changed since put back.
        IniSection held = *s;
        const auto changed = fileKeys_.constFind(section);
        if (changed != fileKeys_.cend()) {
            for (auto k = changed->cbegin(); k != changed->cend(); ++k) {
                *k ? (void)held.insert(k.key(), **k) : (void)held.remove(k.key());
            }
            fileKeys_.remove(section);
        }
        fileSections_.insert(section, held);
    }
    if (data_.remove(section) > 0) {
        sinceCommit_.keys.remove(section);
        sinceCommit_.dropped.insert(section);
        keyOrder_.remove(section);
        MarkDirty();
        Touched(section, QString());
    }
}

// The remembered order is mended in place: thrown away, a large section's list would cost
// more to free than the change it follows, and a sort at the next commit.
void SettingsStore::KeyCame(const QString& section, const QString& key) {
    const auto order = keyOrder_.find(section);
    if (order != keyOrder_.end()) {
        order->insert(std::lower_bound(order->begin(), order->end(), key), key);
    }
}

void SettingsStore::KeyWent(const QString& section, const QString& key) {
    const auto order = keyOrder_.find(section);
    if (order == keyOrder_.end()) {
        return;
    }
    const auto at = std::lower_bound(order->begin(), order->end(), key);
    if (at != order->end() && *at == key) {
        order->erase(at);
    } else {
        keyOrder_.erase(order);
    }
}

quint64 SettingsStore::Revision(const QString& section) const {
    const auto j = journals_.constFind(section);
    return std::max(j == journals_.cend() ? 0 : j->revision, reloaded_);
}

std::optional<QStringList> SettingsStore::ChangedSince(const QString& section,
                                                       quint64 since) const {
    const auto j = journals_.constFind(section);
    if (j == journals_.cend()) {
        return since < reloaded_ ? std::nullopt : std::optional<QStringList>(QStringList());
    }
    if (since < std::max(j->completeSince, reloaded_)) {
        return std::nullopt;
    }
    const auto from = std::upper_bound(j->stamps.cbegin(), j->stamps.cend(), since);
    return j->keys.mid(from - j->stamps.cbegin());
}

void SettingsStore::Touched(const QString& section, const QString& key) {
    // Enough for any one command on a bar of 999 notes; a reader further behind reads anew.
    constexpr qsizetype kJournalLength = 4096;
    Journal& j = journals_[section];
    j.revision = ++stamp_;
    if (key.isNull() || j.keys.size() >= kJournalLength) {
        j.keys.clear();
        j.stamps.clear();
        j.completeSince = key.isNull() ? stamp_ : stamp_ - 1;
    }
    if (!key.isNull()) {
        j.keys.append(key);
        j.stamps.append(stamp_);
    }
    emit changed();
}

void SettingsStore::Remember(const QString& section, const QString& key) {
    const bool forRecord =
        !sinceCommit_.dropped.contains(section) && !sinceCommit_.keys.value(section).contains(key);
    const bool forFile = !fileContent_ && !fileSections_.contains(section) &&
                         !fileKeys_.value(section).contains(key);
    if (!forRecord && !forFile) {
        return;
    }
    std::optional<QString> was;
    if (const auto s = data_.constFind(section); s != data_.cend()) {
        if (const auto v = s->constFind(key); v != s->cend()) {
            was = *v;
        }
    }
    // A section dropped since the commit goes whole into the next record.
    if (forRecord) {
        sinceCommit_.keys[section].insert(key, was);
    }
    if (forFile) {
        fileKeys_[section].insert(key, was);
    }
}

QByteArray SettingsStore::DiskHash() const {
    return disk_.hash.isEmpty() && hashing_.valid() ? hashing_.get() : disk_.hash;
}

void SettingsStore::SetDisk(storefile::Identity identity) {
    disk_ = std::move(identity);
    hashing_ = {};
}

void SettingsStore::FileIsData() {
    fileKeys_.clear();
    fileSections_.clear();
    fileContent_.reset();
}

void SettingsStore::Committed() {
    sinceCommit_ = journal::Changes();
    replacedSinceCommit_ = false;
}

void SettingsStore::Reloaded() {
    keyOrder_.clear();
    reloaded_ = ++stamp_;
    journals_.clear();
    emit changed();
}

void SettingsStore::MarkDirty() {
    dirty_ = true;
    if (commitScheduled_) {
        return;
    }
    // A command's writes are gathered and committed together when control goes back to the
    // event loop, so Delete All with a thousand notes costs one file write, not a thousand.
    commitScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        commitScheduled_ = false;
        if (dirty_ && !held_) {
            Commit();
        }
    });
}

void SettingsStore::HoldCommits(bool hold) {
    held_ = hold;
    if (!held_ && dirty_) {
        Commit();
    }
}

bool SettingsStore::Commit() {
    if (!dirty_) {
        return true;
    }
    if (!FolderProblem().isEmpty()) {
        // A folder that is not the user's own is never written to, not even to retry.
        return false;
    }
    QString reason;
    bool ok = OpenFolder(true, &reason);
    if (ok && asidePending_) {
        ok = MoveAside(&reason);
    }
    if (ok) {
        // Nothing on disk is overwritten unseen: what another writer put there comes in first.
        LookAtDisk(Look::Commit);
        if (asidePending_) {
            ok = false;
            reason = tr("the unreadable store file cannot be moved aside");
        }
    }
    if (ok && !KeepRepairCopy()) {
        ok = false;
        reason = tr("cannot keep a copy of the notes file before repairing it");
    }
    bool wrote = false;
    if (ok && dirty_) {
        KeepDailyCopy();
        ok = WriteChanges(&reason, &wrote);
    }
    if (!ok) {
        commitProblem_ = reason;
        retry_.start();
        if (!failing_) {
            failing_ = true;
            emit commitFailed(reason);
        }
        return false;
    }
    dirty_ = false;
    commitProblem_.clear();
    if (wrote) {
        ++commits_;
    }
    retry_.stop();
    if (failing_) {
        failing_ = false;
        emit commitRecovered();
    }
    Rewatch();
    return true;
}

bool SettingsStore::CanAppend() const {
    return !wholeNeeded_ && !replacedSinceCommit_ && !journalBlocked_ && disk_.exists &&
           disk_.size >= journalFrom_ &&
           (!journal_.IsOpen() ||
            (journal_.Base() == DiskHash() && journal_.StillOurs(folder_, journalName_)));
}

bool SettingsStore::WriteChanges(QString* reason, bool* wrote) {
    if (CanAppend()) {
        const QByteArray record = journal::ChangesRecord(sinceCommit_, data_);
        if (record.isEmpty()) {
            // Changed and changed back.
            Committed();
            return true;
        }
        // The journal never grows past the file: then the file is written whole, once, and
        // the journal starts again; what the journal costs in writes stays in proportion to the
        // changes.
        const qint64 limit = qMax<qint64>(disk_.size, 4 * kJournalFromBytes);
        QString ignored;
        if (journal_.Size() + record.size() <= limit &&
            (journal_.IsOpen() || journal_.Start(folder_, journalName_, DiskHash(), &ignored))) {
            if (!journal_.Append(record, true, reason)) {
                return false;
            }
            Committed();
            *wrote = true;
            return true;
        }
    }
    return WriteWhole(reason, wrote);
}

bool SettingsStore::WriteWhole(QString* reason, bool* wrote) {
    const QByteArray bytes = IniFile::Serialize(data_, &keyOrder_);
    const QByteArray hash = storefile::Hash(bytes);
    QString ignored;
    if (journal_.HasChanges()) {
        // Killed after the rename below, the next start finds that the journal's changes are in
        // the new file already.
        journal_.Append(journal::FoldRecord(hash), false, &ignored);
    }
    storefile::Identity written;
    if (!storefile::Replace(folder_, name_, bytes, &written, reason, hash)) {
        return false;
    }
    FileIsData();
    Committed();
    SetDisk(written);
    echo_ = true;
    wholeNeeded_ = false;
    *wrote = true;
    if (journalBlocked_) {
        return true;
    }
    if (ending_ || disk_.size < journalFrom_ ||
        !journal_.Start(folder_, journalName_, DiskHash(), &ignored)) {
        journal_.Remove(folder_, journalName_);
    }
    return true;
}

bool SettingsStore::CommitWhole() {
    if (!Commit()) {
        return false;
    }
    if (!journal_.IsOpen() || journalBlocked_) {
        return true;
    }
    ending_ = true;
    // What another writer put there comes in first, here too.
    LookAtDisk(Look::Commit);
    if (dirty_) {
        Commit();
    } else if (journal_.HasChanges()) {
        QString ignored;
        bool wrote = false;
        // When this fails the journal keeps the changes, and the next start takes them.
        WriteWhole(&ignored, &wrote);
    } else {
        journal_.Remove(folder_, journalName_);
    }
    ending_ = false;
    return true;
}

void SettingsStore::KeepDailyCopy() {
    const QDate day = today_();
    if (!day.isValid() || day == copied_ || !disk_.exists) {
        return;
    }
    if (storefile::HasDailyCopy(folder_, name_, day)) {
        copied_ = day;
        return;
    }
    // A copy of the last good store only: the file as this program last read or wrote it, with
    // its journal, the store as the last commit left it.
    const storefile::ReadResult read = storefile::Read(folder_, name_);
    if (read.status != storefile::ReadResult::Status::Ok || read.identity.hash != DiskHash()) {
        return;
    }
    if (journal_.HasChanges()) {
        const storefile::ReadResult journal = storefile::Read(folder_, journalName_);
        const auto committed = journal.status == storefile::ReadResult::Status::Ok
                                   ? journal::ReadStore(read.bytes, journal.bytes)
                                   : std::nullopt;
        if (committed &&
            storefile::KeepDailyCopy(folder_, name_, day, IniFile::Serialize(*committed))) {
            copied_ = day;
        }
        return;
    }
    if (storefile::KeepDailyCopy(folder_, name_, day, read.bytes)) {
        copied_ = day;
    }
}

bool SettingsStore::CheckDisk() {
    return LookAtDisk(Look::Commit);
}

bool SettingsStore::LookAtDisk(Look look) {
    echo_ = false;
    if (!FolderProblem().isEmpty() || asidePending_) {
        return false;
    }
    if (!folder_.IsOpen()) {
        QString ignored;
        if (!OpenFolder(false, &ignored)) {
            return false;
        }
    }
    const auto st = storefile::Stat(folder_, name_);
    if (!st) {
        // Gone, perhaps on its way back under a rename: the notes stay, and the next commit
        // writes them again.
        disk_.exists = false;
        return false;
    }
    // The cheap look: same entry, size and time, and a time far enough back to tell.
    if (disk_.SameEntry(*st) && !disk_.TooRecent(*st)) {
        return false;
    }
    const storefile::ReadResult read = storefile::Read(folder_, name_);
    using Status = storefile::ReadResult::Status;
    if (read.status == Status::Missing) {
        disk_.exists = false;
        return false;
    }
    if (read.status != Status::Ok) {
        SetOutsideFileAside(read.why);
        return false;
    }
    if (read.identity.hash == DiskHash()) {
        // The same content: touched, or copied back as it was.
        SetDisk(read.identity);
        unreadableLooks_ = 0;
        return false;
    }
    IniParseError error;
    const auto entries = IniFile::ParseEntries(read.bytes, &error);
    if (!entries) {
        // A writer may be halfway through: the watch looks again a few times before it gives up.
        if (look == Look::Watch && ++unreadableLooks_ < 4) {
            settle_.start();
            return false;
        }
        unreadableLooks_ = 0;
        SetOutsideFileAside(error.line > 0
                                ? tr("line %1: %2").arg(QString::number(error.line), error.reason)
                                : error.reason);
        return false;
    }
    unreadableLooks_ = 0;
    TakeIn(*entries, read.bytes, read.identity);
    return true;
}

void SettingsStore::SetOutsideFileAside(const QString& why) {
    const auto aside = storefile::MoveAside(folder_, name_, QLatin1String(".corrupt-") + Stamp());
    SetDisk({});
    if (!aside) {
        // It stays where it is, and nothing is written over it until it can be moved.
        asidePending_ = true;
        setAside_ = path_;
        emit outsideFileSetAside(path_, why);
        return;
    }
    setAside_ = dir_ + u'/' + *aside;
    // What the store holds goes back to disk in place of what could not be read.
    MarkDirty();
    emit outsideFileSetAside(setAside_, why);
}

void SettingsStore::TakeIn(const IniEntries& entries, const QByteArray& bytes,
                           const storefile::Identity& identity) {
    QStringList repairs;
    const StoreContent theirs = Dissect(entries, &repairs);
    QString copy;
    if (!repairs.isEmpty()) {
        if (const auto kept = storefile::KeepCopy(
                folder_, name_, QLatin1String(".before-repair-") + Stamp(), bytes)) {
            copy = dir_ + u'/' + *kept;
        }
    }
    const StoreContent base = Dissect(BaseData());
    SetDisk(identity);
    const NoteRenumbering map = ApplyMerge(theirs, base);
    IniData file = IniFile::ToData(entries);
    FileIsData();
    if (data_ != file) {
        fileContent_ = std::move(file);
        // The journal's base is gone: the merge is written whole, and the journal starts again.
        wholeNeeded_ = true;
        MarkDirty();
    } else {
        dirty_ = false;
        // Their file holds all the store does: the journal's changes are in it or overruled.
        Committed();
        QString ignored;
        if (journal_.IsOpen() && (disk_.size < journalFrom_ ||
                                  !journal_.Start(folder_, journalName_, DiskHash(), &ignored))) {
            journal_.Remove(folder_, journalName_);
        }
    }
    Reloaded();
    emit merged(map);
    if (!repairs.isEmpty()) {
        emit repaired(copy, repairs);
    }
}

IniData SettingsStore::BaseData() const {
    if (fileContent_) {
        return *fileContent_;
    }
    // Shares data_'s sections but for those put back here, which are copied.
    IniData file = data_;
    for (auto s = fileSections_.cbegin(); s != fileSections_.cend(); ++s) {
        file.insert(s.key(), s.value());
    }
    for (auto s = fileKeys_.cbegin(); s != fileKeys_.cend(); ++s) {
        IniSection& section = file[s.key()];
        for (auto k = s->cbegin(); k != s->cend(); ++k) {
            *k ? (void)section.insert(k.key(), **k) : (void)section.remove(k.key());
        }
    }
    // Sections without keys are no part of the store.
    for (auto s = file.begin(); s != file.end();) {
        s = s->isEmpty() ? file.erase(s) : std::next(s);
    }
    return file;
}

NoteRenumbering SettingsStore::ApplyMerge(const StoreContent& theirs, const StoreContent& base) {
    NoteRenumbering map;
    if (!fileContent_) {
        fileContent_ = BaseData();
    }
    data_ = Assemble(Merge(base, Dissect(data_), theirs, &map));
    replacedSinceCommit_ = true;
    return map;
}

// The one way content from outside the program enters it: the file replaced by another writer
// (a hand edit, a restored copy, a sync tool), and later a folder of notes another machine
// shares. `theirs` is what the other side holds now and `base` what both sides last agreed on;
// the store takes theirs as the new truth and puts its own changes since `base` on top (Merge in
// storecontent.h says how, note by note), so neither side's notes are lost.
//
// What shows notes is then built again as start-up builds it: `merged` carries, for each note the
// store held before, the number it has now or 0 when it is gone. The bar builds its panels from
// the store; the editor, the password prompt and the current note follow their note to its new
// number through the bar's notesRenumbered, the same way they follow a delete. A note they
// followed that is gone (or was changed by the other side) lets go of its number, so a save
// writes what was typed as a new note instead of over another one. Locks and reminder records
// travel inside each note, never apart from it.
//
// The merge is marked for commit like any other change; before that commit the file is looked
// at again, so a writer that was faster still gets merged, never overwritten.
void SettingsStore::MergeContent(const StoreContent& theirs, const StoreContent& base) {
    const IniData before = data_;
    const NoteRenumbering map = ApplyMerge(theirs, base);
    if (data_ == before) {
        return;
    }
    MarkDirty();
    Reloaded();
    emit merged(map);
}

void SettingsStore::StartWatching(int settleMs) {
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, &SettingsStore::Stirred);
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &SettingsStore::Stirred);
        connect(&settle_, &QTimer::timeout, this, &SettingsStore::Settled);
    }
    settle_.setInterval(settleMs);
    Rewatch();
}

void SettingsStore::Stirred() {
    // The watch hears the store's own commits too. A file that is still the one last read or
    // written needs no look: waking the bar a moment later for it would cost a wakeup per
    // commit, one a minute while the bar is idle. Only a file last read within its file
    // system's time stamp resolution is looked at, as a same-sized write in place would not
    // show, unless it is the echo of our own write (the next commit looks at it anyway).
    if (FolderProblem().isEmpty() && folder_.IsOpen() && !asidePending_) {
        const auto st = storefile::Stat(folder_, name_);
        if (st && disk_.SameEntry(*st) && (echo_ || !disk_.TooRecent(*st))) {
            return;
        }
    }
    settle_.start();
}

void SettingsStore::Settled() {
    Rewatch();
    LookAtDisk(Look::Watch);
    Rewatch();
}

void SettingsStore::Rewatch() {
    if (!watcher_ || !FolderProblem().isEmpty()) {
        return;
    }
    // The folder sees a file renamed over the store; the file's own watch sees a write in place.
    if (!watcher_->directories().contains(dir_) && QFileInfo(dir_).isDir()) {
        watcher_->addPath(dir_);
    }
    const auto st = storefile::Stat(folder_, name_);
    const bool watched = watcher_->files().contains(path_);
    if (!st || !S_ISREG(st->st_mode)) {
        if (watched) {
            watcher_->removePath(path_);
        }
        watchedInode_ = 0;
        return;
    }
    // A watch belongs to the file it was set on, not to its name: a file renamed over the store
    // needs a watch of its own.
    if (watched && watchedInode_ == quint64(st->st_ino)) {
        return;
    }
    if (watched) {
        watcher_->removePath(path_);
    }
    watcher_->addPath(path_);
    watchedInode_ = quint64(st->st_ino);
}

QString SettingsStore::UnsavedFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QLatin1String("/.local/state");
    }
    return base + QLatin1String("/Quillet");
}

QString SettingsStore::WriteUnsavedCopy() const {
    const QByteArray bytes = IniFile::Serialize(data_);
    const QString suffix = QLatin1String(kUnsavedInfix) + Stamp();
    // Never over an earlier copy (each may hold changes the others lack), never through a link,
    // and only in a folder of the user's own.
    if (folder_.IsOpen()) {
        if (const auto copy = storefile::KeepCopy(folder_, name_, suffix, bytes)) {
            return dir_ + u'/' + *copy;
        }
    }
    const QString state = UnsavedFolder();
    const storefile::Folder folder = storefile::Folder::Open(state, true);
    if (folder.IsOpen()) {
        if (const auto copy = storefile::KeepCopy(folder, name_, suffix, bytes)) {
            return state + u'/' + *copy;
        }
    }
    return {};
}

QStringList SettingsStore::UnsavedCopies() const {
    QFileInfoList newer;
    const QString pattern = QFileInfo(path_).fileName() + QLatin1String(kUnsavedInfix) + u'*';
    for (const QString& folder : {QFileInfo(path_).absolutePath(), UnsavedFolder()}) {
        const QFileInfoList found =
            QDir(folder).entryInfoList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& copy : found) {
            // The system stamps files by a clock of a few milliseconds: a copy kept while the
            // file was read may carry the file's own moment.
            if (!loadedModified_.isValid() || copy.lastModified() >= loadedModified_) {
                newer.append(copy);
            }
        }
    }
    // Oldest first: the last holds the latest changes.
    std::stable_sort(newer.begin(), newer.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    QStringList copies;
    for (const QFileInfo& copy : newer) {
        copies.append(copy.absoluteFilePath());
    }
    return copies;
}

} // namespace quillet
