// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/inifile.h"
#include "store/storecontent.h"
#include "store/storefile.h"
#include "store/storejournal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <future>
#include <optional>

class QFileSystemWatcher;

namespace quillet {

inline constexpr auto kAppName = "Quillet v1.0";

// The one per-user store of everything the program remembers: note texts, reminder records,
// password verifiers and options. Reads are answered from memory; every change marks the store
// dirty and is written to disk, atomically and as one piece, at the end of the command that made
// it: when control returns to the event loop, or earlier through Commit(). A crash at any moment
// leaves the store as it was before the commit or after it, never a mixture. A large store
// takes a small change as a record appended to its journal (storejournal.h says how and why)
// and writes the whole file only now and then, and at the end.
//
// The program is not the file's only writer: a hand edit, a restored copy or a sync tool may
// replace it while the program runs. Before every commit the store makes sure the file is still
// the one it last read or wrote, and merges anything else into itself first (MergeContent), so
// nothing on disk is overwritten unseen.
class SettingsStore final : public QObject {
    Q_OBJECT
public:
    // `filePath` is the INI file; its folder is created when missing.
    explicit SettingsStore(QString filePath, QObject* parent = nullptr);
    ~SettingsStore() override;

    // The default location: $XDG_CONFIG_HOME/Quillet/Quillet v1.0.ini.
    static QString DefaultPath();

    QString ReadValue(const QString& section, const QString& key) const;
    QString ReadValue(const QString& section, const QString& key, const QString& fallback) const;
    QString ReadValue(const QString& section, const QString& key, qint64 fallback) const;
    void WriteValue(const QString& section, const QString& key, const QString& value);
    // True when the key exists, even with an empty value.
    bool HasKey(const QString& section, const QString& key) const;
    // Nothing when the section is empty or missing.
    std::optional<int> CountKeys(const QString& section) const;
    // The keys of a section, in no particular order.
    QStringList Keys(const QString& section) const;
    // Calls visit(key, value) for every key of the section, in no particular order: for a
    // reader of a large section that would otherwise look each key up by name.
    template <typename Visit> void ForEachValue(const QString& section, Visit&& visit) const {
        const auto s = data_.constFind(section);
        if (s == data_.cend()) {
            return;
        }
        for (auto it = s->cbegin(); it != s->cend(); ++it) {
            visit(it.key(), it.value());
        }
    }
    // False when the key did not exist.
    bool DeleteKey(const QString& section, const QString& key);
    void DeleteSection(const QString& section);

    // Writes pending changes now. False when the file could not be written; the changes stay
    // pending and are tried again at the next commit.
    bool Commit();
    bool HasPendingChanges() const { return dirty_; }
    // Commits, then writes everything the store holds into the INI file itself and removes the
    // journal, as the end of the program does. False only when the commit failed; when just the
    // INI file could not be written, the journal keeps the changes for the next start.
    bool CommitWhole();
    // While held, the commits at the end of each command wait (an explicit Commit() does not):
    // start-up's writes reach the disk once the bar is on the screen. Letting go commits.
    void HoldCommits(bool hold);
    // Stores whose INI file is smaller than this are written whole at every commit; tests lower it.
    void SetJournalFrom(qint64 bytes) { journalFrom_ = bytes; }
    QString JournalPath() const { return dir_ + u'/' + journalName_; }
    // The journal holds changes the INI file does not.
    bool JournalHasChanges() const { return journal_.HasChanges(); }
    // Why the last commit failed; empty after a success.
    QString CommitProblem() const { return commitProblem_; }

    // For an end nobody can answer (a signal at logout) while commits fail: writes everything
    // the store holds to a new file, 0600, beside the store or, when that cannot be written, in
    // UnsavedFolder(). Returns its path; empty when neither place took it. The store file itself
    // is left as it is.
    QString WriteUnsavedCopy() const;
    // Such copies written after the store file was last written, as it was found at load:
    // changes that never reached the store. Never loaded by the program; the user is told.
    QStringList UnsavedCopies() const;
    // $XDG_STATE_HOME/Quillet (default ~/.local/state/Quillet).
    static QString UnsavedFolder();
    int CommitCount() const { return commits_; }
    QString FilePath() const { return path_; }

    // Why the store's folder must not be used (a link, another user's, open to others and not
    // to be made private); empty when it is usable. A refused folder is never read or written.
    QString FolderProblem() const { return folder_.Refusal(); }

    // A number that grows whenever a value of `section` changes, or content is read anew from
    // the file: a reader that keeps what it worked out from a section knows when to look again.
    quint64 Revision(const QString& section) const;
    // The keys of `section` written or deleted since its revision was `since`, so that such a
    // reader looks again at those alone. Nothing when the store no longer knows: the whole
    // section was deleted, content read anew, or more keys changed than it remembers.
    std::optional<QStringList> ChangedSince(const QString& section, quint64 since) const;

    // Set when the file on disk could not be read at load: it was moved aside to this path and
    // the store started empty. While it cannot be moved (a read-only folder) this is the file's
    // own path: it is left where it is, nothing is written over it, and the move is tried again
    // at every commit.
    QString SetAsidePath() const { return setAside_; }
    QString LoadProblem() const { return loadProblem_; }

    // Set when the file needed repair at load (gaps in the note numbers, a value stored twice):
    // the file as it was is kept at RepairCopy(), and the store holds it repaired.
    QStringList RepairsMade() const { return repairs_; }
    QString RepairCopy() const { return repairCopy_; }

    // The daily copies kept beside the file, newest first, as full paths.
    QStringList DailyCopies() const;
    // The day a daily copy is named after; tests set it.
    void SetToday(std::function<QDate()> today) { today_ = std::move(today); }

    // While commits fail, they are tried again at this interval, so changes reach the disk once
    // it has room again even if the user does nothing more.
    void SetRetryInterval(int ms) { retry_.setInterval(ms); }
    bool IsRetrying() const { return retry_.isActive(); }

    // Watches the file and its folder, and takes in what another writer put there once it has
    // been quiet for `settleMs`: the running program shows a hand edit or a synced copy without a
    // restart. Replacing the file by a rename does not end the watch.
    void StartWatching(int settleMs = 300);
    // Looks at the file now, as a commit does: when another writer changed it, its content is
    // merged in. True when it was.
    bool CheckDisk();
    // A change heard by the watch that will be looked at once it has settled.
    bool IsLookPending() const { return settle_.isActive(); }

    // The one way content from outside the program enters it. See the comment at its definition.
    void MergeContent(const StoreContent& theirs, const StoreContent& base);

signals:
    // The stored values changed: a write, a delete, or content read back from the disk. Emitted
    // at once, for every change, so receivers keep their work small and look at Revision() to
    // see which section it was.
    void changed();
    // Content from outside was merged in: everything that shows notes is to be built again from
    // the store, and whatever holds a note number follows `map`.
    void merged(const NoteRenumbering& map);
    // The file another writer left could not be read: it was kept as `aside`, and the store goes
    // on with what it held.
    void outsideFileSetAside(const QString& aside, const QString& why);
    // Content taken from the file needed repair; the file as it was is kept as `copy`.
    void repaired(const QString& copy, const QStringList& what);
    // Emitted when a commit fails after a success (or first time): once per run of failures.
    void commitFailed(const QString& reason);
    void commitRecovered();

private:
    enum class Look { Commit, Watch };

    void Load();
    bool TakeJournal(IniData& store);
    void MarkDirty();
    bool CanAppend() const;
    bool WriteChanges(QString* reason, bool* wrote);
    bool WriteWhole(QString* reason, bool* wrote);
    // `key` null: the whole section.
    void Touched(const QString& section, const QString& key);
    // Before `key` of `section` changes: what it holds now is what the last commit holds.
    void Remember(const QString& section, const QString& key);
    void Committed();
    // data_ was replaced: what any reader worked out from it is old.
    void Reloaded();
    void KeyCame(const QString& section, const QString& key);
    void KeyWent(const QString& section, const QString& key);
    bool OpenFolder(bool create, QString* reason);
    bool MoveAside(QString* reason);
    bool LookAtDisk(Look look);
    void TakeIn(const IniEntries& entries, const QByteArray& bytes,
                const storefile::Identity& identity);
    void SetOutsideFileAside(const QString& why);
    IniData BaseData() const;
    NoteRenumbering ApplyMerge(const StoreContent& theirs, const StoreContent& base);
    void KeepDailyCopy();
    bool KeepRepairCopy();
    void Rewatch();
    void Stirred();
    void Settled();

    QString path_;
    QString dir_;
    QString name_;
    storefile::Folder folder_;
    IniData data_;
    // What the file holds (the base of a merge with what another writer puts there), told as
    // how it differs from data_: each key written or deleted since the file was last read or
    // written whole, with what the file holds for it, and each section dropped since, as the
    // file holds it. Neither a second copy of the store (the first write after every commit
    // would copy the whole section it writes to: 17 ms among 100,000 records) nor the file's
    // bytes (a byte of memory for every byte of notes) is held for it.
    QHash<QString, QHash<QString, std::optional<QString>>> fileKeys_;
    QHash<QString, IniSection> fileSections_;
    // After the store's values were replaced as a whole (a merge, a journal replayed at start),
    // until the next whole write: what the file holds, itself.
    std::optional<IniData> fileContent_;
    void FileIsData();
    // The file's hash, taken at start on another thread while the bar is built (10 MB take
    // 35 ms); the first that needs it waits for it.
    std::shared_future<QByteArray> hashing_;
    QByteArray DiskHash() const;
    void SetDisk(storefile::Identity identity);
    // What the file and the journal hold together, the last commit, is the store as it is but
    // for what changed since: each key written or deleted since, with what it held then, and the
    // sections dropped since. The next journal record is made from these in proportion to the
    // change. A copy of the whole store kept beside it would share its sections, and the first
    // write after every commit would copy the whole section it writes to.
    journal::Changes sinceCommit_;
    // The store's values were replaced as a whole since the last commit (a merge): no record
    // says what changed, and the file is written whole.
    bool replacedSinceCommit_ = false;
    QString journalName_;
    JournalFile journal_;
    qint64 journalFrom_ = kJournalFromBytes;
    // The next commit writes the whole file: the journal's base is not what the disk holds.
    bool wholeNeeded_ = false;
    // A stale journal whose changes could not be kept aside: it is left as it is.
    bool journalBlocked_ = false;
    bool ending_ = false;
    bool held_ = false;
    storefile::Identity disk_;
    bool dirty_ = false;
    bool commitScheduled_ = false;
    bool failing_ = false;
    int commits_ = 0;
    QString commitProblem_;
    // When the store file was last written, as found at load; invalid when there was none.
    QDateTime loadedModified_;
    QString setAside_;
    bool asidePending_ = false;
    QString loadProblem_;
    QStringList repairs_;
    QString repairCopy_;
    // The file as it was before a repair, until a copy of it is kept.
    QByteArray uncopied_;
    std::function<QDate()> today_;
    QDate copied_;
    QTimer retry_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer settle_;
    quint64 watchedInode_ = 0;
    int unreadableLooks_ = 0;
    // The file is the one the last commit wrote, and the watch may yet hear of that write.
    bool echo_ = false;
    // What changed in a section lately, for ChangedSince.
    struct Journal {
        quint64 revision = 0;
        quint64 completeSince = 0; // every key changed after this is listed
        QList<QString> keys;
        QList<quint64> stamps;
    };
    QHash<QString, Journal> journals_;
    IniKeyOrder keyOrder_;
    quint64 stamp_ = 0;
    quint64 reloaded_ = 0;
};

} // namespace quillet

Q_DECLARE_METATYPE(quillet::NoteRenumbering)
