#pragma once

#include "store/inifile.h"

#include <QList>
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
    int CommitCount() const { return commits_; }

    // A number that grows whenever a value of `section` changes, or the whole store is read
    // anew: a reader that keeps what it worked out from a section knows when to look again.
    quint64 Revision(const QString& section) const;
    // The keys of `section` written or deleted since its revision was `since`, so that such a
    // reader looks again at those alone. Nothing when the store no longer knows: the whole
    // section was deleted, the store read anew, or more keys changed than it remembers.
    std::optional<QStringList> ChangedSince(const QString& section, quint64 since) const;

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
    // A stored value changed: written, deleted, or read anew from the file. Emitted at once,
    // for every change, so receivers keep their work small and look at Revision() to see which
    // section it was.
    void changed();
    // Emitted when a commit fails after a success (or first time): once per run of failures.
    void commitFailed(const QString& reason);
    void commitRecovered();

private:
    void Load();
    void MarkDirty();
    // `key` null: the whole section.
    void Touched(const QString& section, const QString& key);
    void Reloaded();
    void KeyCame(const QString& section, const QString& key);
    void KeyWent(const QString& section, const QString& key);
    bool MoveAside(QString* reason);
    bool WriteFile(const QByteArray& bytes, QString* reason) const;

    QString path_;
    IniData data_;
    bool dirty_ = false;
    bool commitScheduled_ = false;
    bool failing_ = false;
    int commits_ = 0;
    QString setAside_;
    bool asidePending_ = false;
    QString loadProblem_;
    QTimer retry_;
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
