// SPDX-License-Identifier: GPL-3.0-or-later
#include "sync/syncfolder.h"

#include "platform/datetime.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/secrets.h"
#include "store/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::sync {

namespace {

// Far above any real folder of notes (at most 999 notes and their tombstones), and low enough
// that a folder flooded with files costs a pass little.
constexpr int kMaxFilesLooked = 20000;
// A temporary file of a writer killed halfway; left for a while, as its writer may still run.
constexpr qint64 kStaleTemporaryNs = qint64(10) * 60 * 1000000000;
// ReadFolder reuses what it remembers of a file only when the file's last status change is further
// back than this.
constexpr qint64 kStampResolutionNs = qint64(2) * 1000000000;

qint64 Ns(const struct timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_nsec);
}

// ".<id>.note.tmp-...": what storefile::Replace writes before the rename.
bool IsTemporary(const QString& name) {
    if (!name.startsWith(u'.')) {
        return false;
    }
    // For ".<id>.note.tmp-x" the mark is found at 38, and the 37 characters after the dot are
    // "<id>.note". Temporary files of any other name are not matched.
    const qsizetype tmp = name.indexOf(QLatin1String(".tmp-"));
    return tmp > 0 && ClassifyName(name.mid(1, tmp - 1)).kind == FileName::Kind::Note;
}

// The store's notes in number order, as the store holds them.
QList<StoredNote> StoredNotes(const SettingsStore& store) {
    // Reminders are grouped by note key first, so each note below finds its own with one lookup.
    QHash<QString, QStringList> records;
    const int count = store.CountKeys(kTimes).value_or(0);
    for (int k = 1; k < count; ++k) {
        const QString r = store.ReadValue(kTimes, NoteKey(k));
        if (!r.isEmpty()) {
            records[ReminderRecord::NoteKeyOf(r)].append(r);
        }
    }
    QList<StoredNote> notes;
    // Stops at the first missing number, so the note at index i is always number i + 1. Pass
    // relies on that when it writes ids back.
    for (int n = 1; store.HasKey(kNotes, NoteKey(n)); ++n) {
        const QString key = NoteKey(n);
        notes.append({store.ReadValue(kNotes, key), store.ReadValue(kOptions, key),
                      n <= kMaxNotes ? records.value(key) : QStringList(),
                      store.ReadValue(kIds, key)});
    }
    return notes;
}

} // namespace

SyncFolder::SyncFolder(SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store), now_([] { return QDateTime::currentDateTimeUtc(); }) {
    // Each change in the folder starts this timer again, so a burst of arriving files leads to one
    // pass, half a second after the last of them.
    settle_.setSingleShot(true);
    settle_.setInterval(500);
    // Catches what the watcher does not report, such as a file rewritten in place, and tries a
    // missing folder again.
    poll_.setInterval(30000);
    soon_.setSingleShot(true);
    // A command's writes settle before their files are written: one pass per command.
    soon_.setInterval(50);
    connect(&settle_, &QTimer::timeout, this, &SyncFolder::Pass);
    connect(&poll_, &QTimer::timeout, this, &SyncFolder::Pass);
    connect(&soon_, &QTimer::timeout, this, &SyncFolder::Pass);
    connect(&store_, &SettingsStore::changed, this, &SyncFolder::StoreChanged);
}

SyncFolder::~SyncFolder() = default;

// The store keeps dates as this machine writes them, the folder in ISO form. This has to run
// before notes are compared: otherwise the same reminder would give different content hashes on
// machines with different date formats.
void SyncFolder::ToFolderForm(NoteFile& note) const {
    if (!dates_) {
        return;
    }
    for (QString& when : note.reminders) {
        // A record this machine cannot read travels as it is: the other may.
        if (const auto at = dates_->ParseDateTime(when)) {
            when = at->toString(Qt::ISODate);
        }
    }
}

// The way back from ToFolderForm. A record whose date is not in ISO form stays as it is, and the
// note key in the record is carried over.
void SyncFolder::ToStoreForm(StoredNote& note) const {
    if (!dates_) {
        return;
    }
    for (QString& record : note.reminders) {
        const QDateTime at =
            QDateTime::fromString(ReminderRecord::DateTimePartOf(record), Qt::ISODate);
        if (at.isValid()) {
            record =
                ReminderRecord::Make(dates_->ShortDate(at.date()), DateTimeTexts::Hhmmss(at.time()),
                                     ReminderRecord::NoteKeyOf(record));
        }
    }
}

QString SyncFolder::Start(const QString& path, bool create) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    storefile::Folder folder = storefile::Folder::Open(absolute, create);
    if (!folder.Refusal().isEmpty()) {
        return folder.Refusal();
    }
    if (!folder.IsOpen()) {
        return folder.Failure().isEmpty() ? tr("it is missing") : folder.Failure();
    }
    // The old folder is let go only after the new one is open, so a refused choice leaves the
    // running sync untouched.
    Stop();
    folder_ = std::move(folder);
    path_ = absolute;
    // What was remembered belongs to the folder before: a file name there may stand for other
    // content here, and problems must be told anew.
    seen_.clear();
    told_.clear();
    watcher_ = new QFileSystemWatcher(this);
    watcher_->addPath(path_);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    poll_.start();
    // The first pass comes from the timer, after Start has returned to its caller.
    soon_.start();
    return {};
}

void SyncFolder::Stop() {
    // Start calls this also when nothing is synced yet; deleting a null watcher does nothing.
    delete watcher_;
    watcher_ = nullptr;
    settle_.stop();
    poll_.stop();
    soon_.stop();
    folder_ = storefile::Folder();
    path_.clear();
}

// Runs the pass before returning, without waiting for a timer. It does nothing while a pass is
// under way or the sync is off.
void SyncFolder::SyncNow() {
    Pass();
}

void SyncFolder::StoreChanged() {
    // A pass writes to the store itself; without the check on passing_ those writes would each ask
    // for another pass.
    if (!passing_ && IsOn()) {
        soon_.start();
    }
}

// A problem is told once per key. The "folder" and "write" keys are taken out again when things
// work, so a later failure is told anew; the others stay until Start clears them.
void SyncFolder::Tell(const QString& key, const QString& text, QStringList* problems) {
    if (!told_.contains(key)) {
        told_.insert(key);
        problems->append(text);
    }
}

// Compares the entry now at the path with the folder held open. After a remount or a rename the
// descriptor would still lead to the old folder, and notes would be written where nobody looks.
bool SyncFolder::FolderStillThere(QStringList* problems) {
    struct stat now {};
    struct stat open {};
    const QByteArray p = QFile::encodeName(path_);
    if (::lstat(p.constData(), &now) == 0 && ::fstat(folder_.fd(), &open) == 0 &&
        now.st_ino == open.st_ino && now.st_dev == open.st_dev) {
        told_.remove(QStringLiteral("folder"));
        return true;
    }
    // Replaced (a drive mounted again, a folder made anew): it is opened again, as at the start.
    storefile::Folder again = storefile::Folder::Open(path_, false);
    if (again.IsOpen()) {
        folder_ = std::move(again);
        // Inode numbers of another folder or file system may repeat by chance, so no remembered
        // result may be reused.
        seen_.clear();
        if (watcher_) {
            // The watch may still be on the folder that was replaced; adding the path again puts
            // it on the new one.
            watcher_->removePath(path_);
            watcher_->addPath(path_);
        }
        told_.remove(QStringLiteral("folder"));
        return true;
    }
    const QString why = again.Refusal().isEmpty() ? tr("it is missing") : again.Refusal();
    Tell(QStringLiteral("folder"),
         tr("The sync folder \"%1\" cannot be used: %2. Your notes are kept here and "
            "synced again once it is back.")
             .arg(path_, why),
         problems);
    return false;
}

// An id whose own file cannot be read goes into `unreadable`, so that the plan can tell it from an
// id that has no file at all.
FolderNotes SyncFolder::ReadFolder(QStringList* problems) {
    FolderNotes out;
    QStringList unreadable;
    QHash<QString, Seen> seen;
    int looked = 0;
    const qint64 now = storefile::NowNs();
    for (const QString& name : storefile::Entries(folder_)) {
        const FileName kind = ClassifyName(name);
        if (kind.kind == FileName::Kind::Other) {
            if (IsTemporary(name)) {
                const auto st = storefile::Stat(folder_, name);
                if (st && S_ISREG(st->st_mode) && Ns(st->st_mtim) + kStaleTemporaryNs < now) {
                    ::unlinkat(folder_.fd(), QFile::encodeName(name).constData(), 0);
                }
            }
            continue;
        }
        if (++looked > kMaxFilesLooked) {
            Tell(QStringLiteral("too many"),
                 tr("The sync folder \"%1\" holds more than %2 files; only the first "
                    "are read.")
                     .arg(path_)
                     .arg(kMaxFilesLooked),
                 problems);
            break;
        }
        const auto st = storefile::Stat(folder_, name);
        if (!st) {
            continue; // gone since the listing
        }
        Seen s;
        s.inode = quint64(st->st_ino);
        s.size = qint64(st->st_size);
        s.mtimeNs = Ns(st->st_mtim);
        s.ctimeNs = Ns(st->st_ctim);
        // The inode shows a file replaced by a rename, and ctime shows a change even when the tool
        // that made it set mtime back. A file changed 1.5 seconds ago is read again although all
        // four values match.
        const auto before = seen_.constFind(name);
        // A file changed twice within its file system's clock tick keeps its times: one that
        // recent is read again.
        if (before != seen_.cend() && before->inode == s.inode && before->size == s.size &&
            before->mtimeNs == s.mtimeNs && before->ctimeNs == s.ctimeNs &&
            s.ctimeNs + kStampResolutionNs < now) {
            // Takes over a failure as well as a note, so a bad file that has not changed is not
            // read each time.
            s = *before;
        } else if (!S_ISREG(st->st_mode)) {
            // Not opened at all: reading from a pipe, for one, could wait without end.
            s.why = tr("it is not a regular file");
        } else {
            const storefile::ReadResult read = storefile::Read(folder_, name, kMaxFileBytes);
            if (read.status == storefile::ReadResult::Status::Missing) {
                // Removed between Stat and Read: it counts as gone, not as unreadable.
                continue;
            }
            if (read.status != storefile::ReadResult::Status::Ok) {
                s.why = read.why;
            } else if (const auto note = Decode(read.bytes, &s.why)) {
                // A file copied by hand to another id's name would otherwise pass for that other
                // note.
                if (note->id != kind.id) {
                    s.why = tr("it holds another note than its name says");
                } else {
                    s.ok = true;
                    s.note = *note;
                }
            }
        }
        seen.insert(name, s);
        if (!s.ok) {
            // A bad conflict copy does not hold back its note, whose own file may be fine.
            if (kind.kind == FileName::Kind::Note) {
                out.unreadable.insert(kind.id);
            }
            // Size and time are part of the key, so a file that changed but is still bad is told
            // again, and an untouched one is not.
            const QString key = name + u'/' + QString::number(s.inode) + u'/' +
                                QString::number(s.size) + u'/' + QString::number(s.mtimeNs);
            if (!told_.contains(key)) {
                told_.insert(key);
                unreadable.append(QStringLiteral("\"%1\" (%2)").arg(name, s.why));
            }
            continue;
        }
        if (kind.kind == FileName::Kind::Note) {
            out.files.insert(kind.id, s.note);
        } else {
            out.copies.append({name, s.note});
        }
    }
    // Replaced as a whole, which also forgets files that have left the folder.
    seen_ = seen;
    if (!unreadable.isEmpty()) {
        // Of 7 bad files, 5 are named and the text ends with "and 2 more".
        const qsizetype shown = qMin<qsizetype>(unreadable.size(), 5);
        QString list = unreadable.mid(0, shown).join(QLatin1String(", "));
        if (unreadable.size() > shown) {
            list += tr(" and %1 more").arg(unreadable.size() - shown);
        }
        problems->append(tr("These files in the sync folder \"%1\" cannot be read as "
                            "notes and were left as they are: %2. Their notes are not "
                            "synced until the files are mended or removed.")
                             .arg(path_, list));
    }
    return out;
}

// One full exchange: reads folder and store, lets MakePlan decide, takes the changes into the
// store, commits, and only then writes and removes files. Each way out after passing_ is set goes
// through `finish`; without it no later pass could run.
void SyncFolder::Pass() {
    if (passing_ || !IsOn()) {
        return;
    }
    passing_ = true;
    // This pass covers whatever the pending timers were started for.
    soon_.stop();
    settle_.stop();
    QStringList problems;
    auto finish = [this, &problems] {
        // Cleared before the signals go out, so that a slot may ask for another pass.
        passing_ = false;
        ++passes_;
        if (!problems.isEmpty()) {
            emit problem(problems.join(u'\n'));
        }
        emit passed();
    };
    if (!FolderStillThere(&problems)) {
        finish();
        return;
    }
    FolderNotes folder = ReadFolder(&problems);

    Agreed agreed;
    for (const QString& id : store_.Keys(kSynced)) {
        if (IsNoteId(id)) {
            agreed.insert(id, store_.ReadValue(kSynced, id));
        }
    }
    const QList<StoredNote> stored = StoredNotes(store_);
    QList<NoteFile> notes;
    // `notes` and `stored` run in parallel, index by index. GiveIds must keep the order, as ids
    // are copied back by position.
    for (const StoredNote& s : stored) {
        notes.append(FromStored(s));
        ToFolderForm(notes.last());
    }

    // Ids first, on disk before any file names them: a note never comes back under two ids.
    if (GiveIds(notes, folder, agreed)) {
        for (qsizetype i = 0; i < notes.size(); ++i) {
            store_.WriteValue(kIds, NoteKey(int(i) + 1), notes[i].id);
        }
    }
    // Drops ids whose number has no note any more. Left in place, such an id would fall to the
    // next note given that number.
    for (const QString& key : store_.Keys(kIds)) {
        bool ok = false;
        const int n = key.toInt(&ok);
        if (!ok || n < 1 || n > notes.size() || key != NoteKey(n)) {
            store_.DeleteKey(kIds, key);
        }
    }
    if (store_.HasPendingChanges() && !store_.Commit()) {
        // The ids may not be on disk, so no file is written under them; the folder is left for a
        // later pass.
        finish();
        return;
    }
    // A locked note whose text is not sealed would travel readable: it stays here.
    for (const NoteFile& n : notes) {
        if (!n.lock.isEmpty() && !IsSealed(n.text)) {
            // Has to be entered before MakePlan is given the folder.
            folder.unreadable.insert(n.id);
            Tell(QLatin1String("unsealed/") + n.id,
                 tr("A locked note is stored without its seal; it is not synced."), &problems);
        }
    }

    const Plan plan = MakePlan(notes, folder, agreed, now_(), kMaxNotes);
    if (plan.notesChanged) {
        StoreContent mine;
        mine.notes = stored;
        for (qsizetype i = 0; i < mine.notes.size(); ++i) {
            // `stored` was read before GiveIds ran, so a new note has no id in it yet.
            mine.notes[i].id = notes[i].id;
        }
        StoreContent theirs;
        for (const NoteFile& n : plan.notes) {
            theirs.notes.append(ToStored(n));
            ToStoreForm(theirs.notes.last());
        }
        store_.MergeContent(theirs, mine);
    }
    // A note that still has to be written gets its hash recorded further down, once its file is in
    // place.
    for (auto a = plan.agree.cbegin(); a != plan.agree.cend(); ++a) {
        store_.WriteValue(kSynced, a.key(), a.value());
    }
    for (const QString& id : plan.forget) {
        store_.DeleteKey(kSynced, id);
    }
    if (plan.waiting > 0) {
        Tell(QStringLiteral("waiting"),
             tr("The sync folder holds more notes than Quillet shows (%1); %2 of "
                "them wait there until notes are deleted here.")
                 .arg(kMaxNotes)
                 .arg(plan.waiting),
             &problems);
    }
    // What the store took in is on disk before the folder loses anything.
    if (store_.HasPendingChanges() && !store_.Commit()) {
        // The folder's notes are still as they were read, so nothing is lost by stopping here.
        finish();
        return;
    }
    for (const NoteFile& note : plan.writes) {
        QString why;
        if (!storefile::Replace(folder_, NoteFileName(note.id), Encode(note), nullptr, &why)) {
            Tell(QStringLiteral("write"),
                 tr("Notes cannot be written to the sync folder \"%1\" (%2); they are "
                    "kept here and written once it takes them.")
                     .arg(path_, why),
                 &problems);
            // A full or read-only folder would most likely refuse the other files too.
            break;
        }
        told_.remove(QStringLiteral("write"));
        // Recorded only after the file is written: a hash for a failed write would make the note
        // look synced.
        store_.WriteValue(kSynced, note.id, ContentHash(note));
    }
    for (const QString& name : plan.removals) {
        ::unlinkat(folder_.fd(), QFile::encodeName(name).constData(), 0);
    }
    if (store_.HasPendingChanges()) {
        store_.Commit();
    }
    finish();
}

} // namespace quillet::sync
