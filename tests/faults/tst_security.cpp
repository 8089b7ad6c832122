// SPDX-License-Identifier: GPL-3.0-or-later
// What the program leaves on disk is the user's alone: the store, its folder and the logon
// entry, whatever umask the session runs with.
#include "platform/autorunentry.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quillet;

namespace {

int ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class TestSecurity final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    mode_t umask_ = 0;

private slots:
    void init() {
        // The most careless session: everything it creates would be open to everybody.
        umask_ = ::umask(0);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
        QDir(dir_.filePath(QStringLiteral("config"))).removeRecursively();
    }
    void cleanup() { ::umask(umask_); }

    void storeAndFolderAreTheUsersAlone() {
        const QString path = SettingsStore::DefaultPath();
        {
            SettingsStore store(path);
            store.WriteValue(kNotes, NoteKey(1), QStringLiteral("my secret"));
            QVERIFY(store.Commit());
        }
        QCOMPARE(ModeOf(path), 0600);
        QCOMPARE(ModeOf(QFileInfo(path).absolutePath()), 0700);
        QCOMPARE(ModeOf(dir_.filePath(QStringLiteral("config"))), 0700);
        // Rewritten, it stays so.
        SettingsStore store(path);
        store.WriteValue(kNotes, NoteKey(2), QStringLiteral("another"));
        QVERIFY(store.Commit());
        QCOMPARE(ModeOf(path), 0600);
    }

    // The logon entry names a command the session runs as the user: nobody else may change it.
    void logonEntryIsTheUsersAlone() {
        XdgAutorunEntry entry;
        QVERIFY(entry.WriteCommand(QStringLiteral("/usr/bin/quillet")));
        const QString path = XdgAutorunEntry::EntryPath();
        QCOMPARE(ModeOf(path), 0600);
        QCOMPARE(ModeOf(QFileInfo(path).absolutePath()), 0700);
        QCOMPARE(ModeOf(dir_.filePath(QStringLiteral("config"))), 0700);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        QVERIFY(entry.WriteCommand(QStringLiteral("/opt/quillet/bin/quillet")));
        QCOMPARE(ModeOf(path), 0600);
        QCOMPARE(entry.ReadCommand(), QStringLiteral("/opt/quillet/bin/quillet"));
    }
};

QTEST_GUILESS_MAIN(TestSecurity)
#include "tst_security.moc"
