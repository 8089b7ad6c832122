#pragma once

#include "store/inifile.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace quillet {

inline constexpr auto kAppName = "Quillet v1.0";

// The one per-user store of everything the program remembers: note texts, reminder records,
// password verifiers and options. Reads are answered from memory; every change marks the store
// dirty and is written to disk, atomically and as one piece, at the end of the command that made
// it: when control returns to the event loop, or earlier through Commit(). A crash at any moment
// leaves either the old file or the new one on disk, never a mixture.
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
    // False when the key did not exist.
    bool DeleteKey(const QString& section, const QString& key);
    void DeleteSection(const QString& section);

    // Writes pending changes now. False when the file could not be written; the changes stay
    // pending and are tried again at the next commit.
    bool Commit();
    bool HasPendingChanges() const { return dirty_; }
    QString FilePath() const { return path_; }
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

    // Set when the file on disk could not be read at load: it was moved aside to this path and
    // the store started empty. While it cannot be moved (a read-only folder) this is the file's
    // own path: it is left where it is, nothing is written over it, and the move is tried again
    // at every commit.
    QString SetAsidePath() const { return setAside_; }
    QString LoadProblem() const { return loadProblem_; }

    // While commits fail, they are tried again at this interval, so changes reach the disk once
    // it has room again even if the user does nothing more.
    void SetRetryInterval(int ms) { retry_.setInterval(ms); }
    bool IsRetrying() const { return retry_.isActive(); }

signals:
    // Emitted when a commit fails after a success (or first time): once per run of failures.
    void commitFailed(const QString& reason);
    void commitRecovered();

private:
    void Load();
    void MarkDirty();
    bool MoveAside(QString* reason);
    bool WriteFile(const QByteArray& bytes, QString* reason) const;

    QString path_;
    IniData data_;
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
    QTimer retry_;
};

} // namespace quillet
