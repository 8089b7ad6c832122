// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/storefile.h"
#include "sync/syncplan.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class QFileSystemWatcher;

namespace quillet {

class DateTimeTexts;
class SettingsStore;

namespace sync {

// The notes of "Synced": what this machine and the folder last agreed on, by note id.
inline const QString kSynced = QStringLiteral("Synced");

// Keeps the store's notes and a sync folder the same: writes a note's file when the store changed
// it, and takes into the store (through its one entry point for outside content, which builds the
// bar again) what another machine put into the folder. See MakePlan for the rules, and the README.
class SyncFolder final : public QObject {
    Q_OBJECT
public:
    explicit SyncFolder(SettingsStore& store, QObject* parent = nullptr);
    ~SyncFolder() override;

    // Syncs through `path` (made when missing, if `create`) from now on. Empty when it does;
    // otherwise why the folder cannot be used, and nothing changed.
    QString Start(const QString& path, bool create = true);
    // Stops watching and writing; what was synced stays, so a later start goes on from there.
    void Stop();
    bool IsOn() const { return folder_.IsOpen(); }
    QString Path() const { return path_; }

    // One pass now, instead of when the folder or the store has settled.
    void SyncNow();
    // How long the folder must be quiet before a pass, and how often it is looked at in any case
    // (a file written in place makes no event the watch sees).
    void SetSettleInterval(int ms) { settle_.setInterval(ms); }
    void SetPollInterval(int ms) { poll_.setInterval(ms); }
    void SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }
    // How this machine spells the dates of its reminder records. With it, reminders travel as
    // ISO dates and times, so that a machine under another language reads the same moment;
    // without, as the records spell them.
    void SetDates(const DateTimeTexts* dates) { dates_ = dates; }
    int Passes() const { return passes_; }

signals:
    // Something the user should know, told once: a file that cannot be read, a folder gone.
    void problem(const QString& text);
    // A pass has ended.
    void passed();

private:
    struct Seen {
        quint64 inode = 0;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;
        bool ok = false;
        NoteFile note;
        QString why;
    };
    FolderNotes ReadFolder(QStringList* problems);
    bool FolderStillThere(QStringList* problems);
    void Pass();
    void Tell(const QString& key, const QString& text, QStringList* problems);
    void StoreChanged();
    void ToFolderForm(NoteFile& note) const;
    void ToStoreForm(StoredNote& note) const;

    SettingsStore& store_;
    QString path_;
    storefile::Folder folder_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer settle_;
    QTimer poll_;
    QTimer soon_;
    std::function<QDateTime()> now_;
    const DateTimeTexts* dates_ = nullptr;
    QHash<QString, Seen> seen_;
    QSet<QString> told_;
    bool passing_ = false;
    int passes_ = 0;
};

} // namespace sync
} // namespace quillet
