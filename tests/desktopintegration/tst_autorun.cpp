// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktoprig.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillet;
using quillet::test::DesktopRig;

namespace {

// The path is asked for at each call and not kept, because one test points XDG_CONFIG_HOME
// elsewhere for a while.
QString EntryPath() {
    return XdgAutorunEntry::EntryPath();
}

QString ReadEntry() {
    QFile f(EntryPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
}

void WriteEntry(const QString& text) {
    // The temporary configuration folder starts out empty, so the folder for the entry has to be
    // made first.
    QDir().mkpath(QFileInfo(EntryPath()).absolutePath());
    QFile f(EntryPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The Exec line of the entry exactly as written, or "<none>".
QString ExecLine() {
    for (const QString& line : ReadEntry().split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec"))) {
            return line;
        }
    }
    return QStringLiteral("<none>");
}

void Click(DesktopRig& r) {
    r.bar().mnuAutorun->trigger();
}

// desktop-file-validate's complaints about the entry; empty when it is valid.
QString Complaints() {
    // Where the tool is not installed the answer is empty, so the tests still run there, only
    // without this check.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty()) {
        return {};
    }
    QProcess p;
    p.start(tool, {EntryPath()});
    p.waitForFinished();
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode() == 0 && !out.contains(QLatin1String("error")) ? QString() : out;
}

} // namespace

// Clicks the bar's autorun item and compares three things: its check mark, the "Run" and "RunStr"
// options, and the entry file on disk. All tests share config_ as the configuration folder, so
// init removes the entry before each test and each data row; a leftover would pass for an earlier
// program's command.
class TestAutorun final : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        // Set before any rig exists, so the tests write into the temporary folder and not into the
        // user's own autostart entries.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void init() { QFile::remove(EntryPath()); }

    // The entry is Quillet's own while autorun is on: it starts just the program, and what an
    // earlier entry of that name started comes back, whole, when autorun goes off.
    void onOffOnKeepsTheEarlierCommand_data() {
        QTest::addColumn<QString>("entry");      // the entry before, "<none>" for no file
        QTest::addColumn<QString>("remembered"); // "RunStr" while on
        const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nName=Other\n");
        // 11 characters and 230 more make 241, well over 199.
        const QString longer = QStringLiteral("/usr/bin/x ") + QString(230, QLatin1Char('a'));
        QTest::newRow("no entry") << "<none>"
                                  << "";
        QTest::newRow("no command") << head << "";
        QTest::newRow("two programs") << head + "Exec=first second\n"
                                      << "first second";
        QTest::newRow("blanks around") << head + "Exec =   first second   \n"
                                       << "first second";
        QTest::newRow("longer than 199, kept whole") << head + "Exec=" + longer + "\n" << longer;
        // This is the rig's own program path, so there is nothing to remember; otherwise switching
        // autorun off would put Quillet's command back.
        QTest::newRow("Quillet itself") << head + "Exec=/opt/quillet/bin/quillet\n"
                                        << "";
    }
    void onOffOnKeepsTheEarlierCommand() {
        QFETCH(QString, entry);
        QFETCH(QString, remembered);
        if (entry != QLatin1String("<none>")) {
            WriteEntry(entry);
        }
        DesktopRig r;
        r.Load();
        // An entry on disk does not set the check mark, not even in the row where it already
        // starts Quillet.
        QVERIFY(!r.bar().mnuAutorun->isChecked());
        const QString on = QStringLiteral("Exec=/opt/quillet/bin/quillet");

        Click(r);
        QVERIFY(r.bar().mnuAutorun->isChecked());
        QCOMPARE(r.Option("Run"), QStringLiteral("1"));
        // With nothing to remember the key is still there, holding an empty text; Option would
        // give "<missing>" if it had not been written.
        QCOMPARE(r.Option("RunStr"), remembered);
        QCOMPARE(ExecLine(), on);
        QCOMPARE(r.autorunEntry.ReadCommand(), QStringLiteral("/opt/quillet/bin/quillet"));
        QCOMPARE(Complaints(), QString());

        Click(r);
        QVERIFY(!r.bar().mnuAutorun->isChecked());
        QCOMPARE(r.Option("Run"), QStringLiteral("<missing>"));
        QCOMPARE(r.Option("RunStr"), QStringLiteral("<missing>"));
        // With no command to give back the file goes altogether, also in the "no command" row,
        // where one existed before.
        if (remembered.isEmpty()) {
            QVERIFY(!QFile::exists(EntryPath()));
        } else {
            QCOMPARE(ExecLine(), QStringLiteral("Exec=") + remembered);
            QCOMPARE(Complaints(), QString());
        }

        // Switching on again must find the restored command and remember it just as the first
        // time.
        Click(r);
        QCOMPARE(r.Option("RunStr"), remembered);
        QCOMPARE(ExecLine(), on);
    }

    // Keys an earlier entry held (hidden, another desktop only) would keep Quillet from
    // starting: while autorun is on, the entry holds nothing of them.
    void whileOnTheEntryIsQuilletsOwn() {
        WriteEntry(QStringLiteral(
            "[Desktop Entry]\nType=Application\nName=Mine\nExec=xclock\nHidden=true\n"
            "OnlyShowIn=KDE;\nX-GNOME-Autostart-enabled=false\n"));
        DesktopRig r;
        Click(r);
        QCOMPARE(Complaints(), QString());
        const QString on = ReadEntry();
        QCOMPARE(ExecLine(), QStringLiteral("Exec=/opt/quillet/bin/quillet"));
        // "xclock" is the earlier command, not a key: no trace of it may stay in the entry while
        // autorun is on.
        for (const char* key : {"Hidden", "OnlyShowIn", "X-GNOME-Autostart-enabled", "xclock"}) {
            QVERIFY2(!on.contains(QLatin1String(key)), key);
        }
        QVERIFY(on.contains(QLatin1String("Name=Quillet\n")));
        Click(r);
        QCOMPARE(ExecLine(), QStringLiteral("Exec=xclock"));
        QCOMPARE(Complaints(), QString());
    }

    void aNewEntryIsValid_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/quillet"
                               << "Exec=/usr/bin/quillet";
        // Two layers of escaping: quoting the argument turns $ into \$, and the entry's text
        // values then double the backslash, which gives \\$.
        QTest::newRow("blank and dollar") << "/home/a b/$x/quillet"
                                          << R"(Exec="/home/a b/\\$x/quillet")";
        // The path holds one backslash. Quoting makes it two and the text value doubles them to
        // four; % becomes %% because a single one would start a field code.
        QTest::newRow("percent and backslash") << "/opt/50%\\q"
                                               << R"(Exec="/opt/50%%\\\\q")";
    }
    void aNewEntryIsValid() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        DesktopRig r;
        r.desktop.reset();
        // The path is handed over when the desktop integration is built, so the new value counts
        // only from Restart on.
        r.programPath = program;
        r.Restart();
        Click(r);
        QCOMPARE(ExecLine(), exec);
        QCOMPARE(Complaints(), QString());
    }

    void theCheckMarkAtStartFollowsRun() {
        {
            DesktopRig r;
            Click(r);
            // The restarted program starts from the store, so the changed option is committed
            // first.
            r.store().Commit();
            r.Restart();
            r.Load();
            QVERIFY(r.bar().mnuAutorun->isChecked());
            Click(r);
            r.store().Commit();
            r.Restart();
            r.Load();
            QVERIFY(!r.bar().mnuAutorun->isChecked());
        }
    }

    void anEntryThatCannotBeWrittenLeavesAutorunOff() {
        QTemporaryDir blocked;
        QFile file(blocked.filePath(QStringLiteral("autostart")));
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where the folder should be
        file.close();
        qputenv("XDG_CONFIG_HOME", blocked.path().toUtf8());
        DesktopRig r;
        Click(r);
        // A failed write must leave no half-made state: the item stays unchecked and neither
        // option is stored.
        QVERIFY(!r.bar().mnuAutorun->isChecked());
        QCOMPARE(r.Option("Run"), QStringLiteral("<missing>"));
        QCOMPARE(r.Option("RunStr"), QStringLiteral("<missing>"));
        // Later tests expect the shared folder again, and blocked is deleted when this test ends.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void aCommandWithALineBreakIsNotWritten() {
        XdgAutorunEntry entry;
        // Written as it stands, the text would end the Exec line after "a" and add Hidden=true as
        // a key of its own, which switches an entry off.
        QVERIFY(!entry.WriteCommand(QStringLiteral("a\nHidden=true")));
        QVERIFY(!QFile::exists(EntryPath()));
    }
};

QTEST_MAIN(TestAutorun)
#include "tst_autorun.moc"
