// SPDX-License-Identifier: GPL-3.0-or-later
// What later starts ask of the running program, through its real socket: imports that build
// their panels, requests that wait while another handler runs, and nothing done for an asker
// that went away or for a request the program does not know.
#include "app/application.h"
#include "app/remotecommands.h"
#include "editing/textform.h"
#include "platform/commandchannel.h"
#include "platform/eventpump.h"
#include "platform/singleinstance.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/secrets.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace quillet;

namespace {

// Replaces what the file held; its directory must exist already, since QFile makes none. A failed
// check here leaves only this helper: the test is marked as failed, but the caller goes on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The paths go in as given. EncodeRequest makes relative ones absolute, while a direct call to
// ImportNotesFrom gets them as they stand.
CommandLine Import(const QStringList& files) {
    CommandLine c;
    c.action = CommandLine::Action::Import;
    c.files = files;
    return c;
}

// A running program on a store of its own with two notes, listening on its socket.
class Running {
public:
    // dir_, folder_ and instance_ are set in the order of their declaration, so each may use the
    // one before it.
    Running() : folder_(dir_.filePath(QStringLiteral("Quillet"))), instance_(folder_) {
        // The folder has to be there before the store file is written into it and before
        // TryAcquire is called.
        QDir().mkpath(folder_);
        // Without slides: nothing here waits for a motion to end.
        Write(StorePath(), "[Notes]\n001=one\n002=two\n[Options]\nVisible=True\nDescend=False\n");
        // The store file must be written before this, as the program is to start with its two
        // notes. The bar then counts 3 panels, one more than there are notes, and the tests count
        // on from that.
        program = std::make_unique<Application>(StorePath());
        program->Start();
        // Listening starts last, so the first request meets a program that has started. When the
        // instance is not acquired, server and remote stay null; a constructor cannot end the
        // test, so a test that needs them has to check.
        if (instance_.TryAcquire() == SingleInstance::Outcome::Acquired) {
            server = std::make_unique<CommandServer>(instance_.Listen());
            remote = std::make_unique<RemoteCommands>(*server, *program);
        }
    }
    QString StorePath() const { return folder_ + QStringLiteral("/Quillet v1.0.ini"); }
    QString Folder() const { return folder_; }
    QString File(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    // Asks from another thread, as a later start does, while this one goes on; done() tells
    // when the answer is in.
    void Ask(const QByteArray& request) {
        // The request is captured by copy because the thread outlives this call. The previous
        // thread must have been joined first: assigning to a std::thread that is still joinable
        // ends the process.
        asker_ = std::thread([this, request] {
            answer = CommandClient::Ask(folder_, request, 20000);
            // Set after the answer is stored, so whoever reads true here may read the answer too.
            done = true;
        });
    }
    // Blocks without handling events, and the server answers from this same thread's event loop.
    // So wait for done with the events running first, then join. Calling it twice, or before any
    // Ask, does nothing.
    void Join() {
        if (asker_.joinable()) {
            asker_.join();
        }
    }
    // A check that fails returns from the test early, perhaps with the asker still running. It
    // uses folder_, answer and done, so it has to end before they are destroyed.
    ~Running() { Join(); }

    // Declared in the order they are built, so they are destroyed the other way round: remote goes
    // before the server and the program it was given.
    std::unique_ptr<Application> program;
    std::unique_ptr<CommandServer> server;
    std::unique_ptr<RemoteCommands> remote;
    CommandClient::Result answer;
    // Atomic because the asking thread sets it while the test thread polls it.
    std::atomic<bool> done = false;

private:
    QTemporaryDir dir_;
    QString folder_;
    SingleInstance instance_;
    std::thread asker_;
};

} // namespace

class TestRemote final : public QObject {
    Q_OBJECT
private slots:
    // Three files make two notes: milk.txt becomes note 3 and 007.locked note 4, while
    // 007.reminder belongs to the locked note by its number and adds no note of its own.
    void anImportThroughTheSocketBuildsItsPanelsAndIsSaved() {
        Running r;
        QVERIFY(r.remote);
        Main& bar = r.program->bar();
        QCOMPARE(bar.PanelCount(), 3);
        Write(r.File("milk.txt"), "buy milk\n");
        Write(r.File("007.locked"),
              "[Locked note]\nVerifier=" +
                  MakeVerifier(QStringLiteral("pw"), KdfCost::Minimal()).value().toLatin1() +
                  "\nSealed=" +
                  SealText(QStringLiteral("pw"), QStringLiteral("secret"), KdfCost::Minimal())
                      .value()
                      .toLatin1() +
                  "\n");
        Write(r.File("007.reminder"), "2030-12-24 18:30:00, 007\n");
        r.Ask(EncodeRequest(
            Import({r.File("milk.txt"), r.File("007.locked"), r.File("007.reminder")})));
        // The waiting macro keeps the event loop turning, which is what lets the server in this
        // thread take the request and answer it.
        QTRY_VERIFY_WITH_TIMEOUT(r.done.load(), 30000);
        r.Join();
        QCOMPARE(int(r.answer.outcome), int(CommandClient::Outcome::Answered));
        const auto answer = DecodeAnswer(r.answer.answer);
        QVERIFY(answer && answer->ok);
        QCOMPARE(answer->message, QStringLiteral("Imported 2 notes as notes 3 to 4."));
        QCOMPARE(bar.PanelCount(), 5);
        QVERIFY(bar.Panel(4)->isVisibleTo(&bar));
        QCOMPARE(StyleFromStore(r.program->store(), 4), PanelStyle::Locked);
        QCOMPARE(StyleFromStore(r.program->store(), 3), PanelStyle::Plain);
        QVERIFY(bar.mnuDelAll->isEnabled());
        QVERIFY(bar.tmr.isActive());
        // On disk when the answer came.
        SettingsStore onDisk(r.StorePath());
        // Read through a second store opened on the file, so a value held only in the running
        // program's memory would not pass. The newline at the end of milk.txt is not part of the
        // note.
        QCOMPARE(onDisk.ReadValue(kNotes, NoteKey(3)), QStringLiteral("buy milk"));
        // The record said 007 in its file; it now says 004, the number its note was given here.
        QCOMPARE(onDisk.ReadValue(kTimes, NoteKey(1)), QStringLiteral("2030-12-24 18:30:00, 004"));
    }

    // The new note being written holds the next number on its panel: an import then would
    // take the same number.
    void noImportWhileANewNoteIsWritten() {
        // Panels go 3, then 4 with the new note's panel, 3 again after the cancel, and 4 once the
        // import is let through. The store stays at 2 notes while the editor is open.
        Running r;
        Main& bar = r.program->bar();
        Write(r.File("a.txt"), "a");
        r.program->NewNote();
        QVERIFY(r.program->notes().OpenEditor());
        // Asked directly and not through the socket, so the refusal comes back as a value at once.
        const ExchangeOutcome refused = r.program->ImportNotesFrom({r.File("a.txt")});
        QVERIFY(!refused.ok);
        QVERIFY2(refused.message.contains(QLatin1String("writing a new note")),
                 qPrintable(refused.message));
        QCOMPARE(bar.PanelCount(), 4);
        QCOMPARE(r.program->store().CountKeys(kNotes), 2);
        r.program->notes().OpenEditor()->cmdCan_Click();
        // Objects handed to deleteLater go only when their event is delivered. Sending those
        // events now has them gone before the panels are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bar.PanelCount(), 3);
        const ExchangeOutcome done = r.program->ImportNotesFrom({r.File("a.txt")});
        QVERIFY2(done.ok, qPrintable(done.message));
        QCOMPARE(bar.PanelCount(), 4);
    }

    // A request that arrives while another handler waits (here a local wait, as the password
    // prompt and the slides make) runs only once that handler has finished.
    void aRequestWaitsForTheHandlerUnderWay() {
        // The LocalWait below plays the handler under way. The timer fires inside it, sees the
        // request queued and notes the panels: still 3 means the import has not run. It runs in
        // the ordinary event loop afterwards and makes 4.
        Running r;
        Main& bar = r.program->bar();
        Write(r.File("a.txt"), "a");
        bool sawItWaiting = false;
        int panelsWhileWaiting = 0;
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, this, [&] {
            // Both conditions matter: the request has arrived, and the wait is still going on
            // around this timer.
            if (r.remote->Waiting() == 1 && InsideEventWait()) {
                sawItWaiting = true;
                panelsWhileWaiting = bar.PanelCount();
                LocalWait::WakeAll();
            }
            // Without this a request answered too early would leave the wait with nobody to wake
            // it; now it ends and the check on sawItWaiting fails.
            if (r.done.load()) {
                LocalWait::WakeAll(); // answered inside the wait: the fault this looks for
            }
        });
        look.start();
        r.Ask(EncodeRequest(Import({r.File("a.txt")})));
        LocalWait([&] { return sawItWaiting || r.done.load(); }).Run();
        look.stop();
        QVERIFY(sawItWaiting);
        QCOMPARE(panelsWhileWaiting, 3);
        QTRY_VERIFY_WITH_TIMEOUT(r.done.load(), 30000);
        r.Join();
        QCOMPARE(bar.PanelCount(), 4);
    }

    // An import nobody waits for any more is not done behind the user's back.
    void anAbandonedImportIsNotDone() {
        Running r;
        bool allowed = false;
        // Holds the request in the queue until the asker has gone. Without it the import could run
        // before the socket is closed.
        r.remote->canRunNow = [&allowed] { return allowed; };
        Write(r.File("a.txt"), "a");
        // This goes to the socket by hand, so the newline that ends a request is added here.
        const QByteArray request = EncodeRequest(Import({r.File("a.txt")})) + '\n';
        const QByteArray path = QFile::encodeName(r.Folder() + QStringLiteral("/quillet.socket"));
        // A bare socket instead of CommandClient, so that the test can hang up without waiting for
        // an answer.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed, which puts the terminating zero after the path copied in below.
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        // Succeeds although the server shares this thread: the kernel queues the connection until
        // the event loop accepts it.
        QVERIFY(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would end the
        // whole test program.
        QCOMPARE(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL),
                 ssize_t(request.size()));
        QTRY_COMPARE(r.remote->Waiting(), 1);
        ::close(fd);
        // Gives the event loop time to notice the hang-up before the request is allowed to run.
        QTest::qWait(100);
        allowed = true;
        // An empty queue alone could also mean that the import was done; the panel and note counts
        // after it tell the two apart.
        QTRY_COMPARE(r.remote->Waiting(), 0);
        QCOMPARE(r.program->bar().PanelCount(), 3);
        QCOMPARE(r.program->store().CountKeys(kNotes), 2);
    }

    // Relative paths are refused because the running program may have another working directory
    // than the asker, so the same text could name another file.
    void requestsFromOutsideAreChecked_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("not JSON") << QByteArray("show");
        QTest::newRow("an unknown command") << QByteArray(R"({"command":"delete-all"})");
        QTest::newRow("a relative folder") << QByteArray(R"({"command":"export","folder":"out"})");
        QTest::newRow("relative files") << QByteArray(R"({"command":"import","files":["a.txt"]})");
        QTest::newRow("no files") << QByteArray(R"({"command":"import","files":[]})");
        QTest::newRow("files not strings") << QByteArray(R"({"command":"import","files":[1]})");
        QTest::newRow("a relative sync folder")
            << QByteArray(R"({"command":"sync-folder","folder":"Sync"})");
        QTest::newRow("no sync folder") << QByteArray(R"({"command":"sync-folder"})");
    }
    void requestsFromOutsideAreChecked() {
        QFETCH(QByteArray, line);
        QVERIFY(!DecodeRequest(line));
        Running r;
        // The raw line is sent, past EncodeRequest, which would have made the paths absolute.
        r.Ask(line);
        QTRY_VERIFY_WITH_TIMEOUT(r.done.load(), 30000);
        r.Join();
        const auto answer = DecodeAnswer(r.answer.answer);
        // A refused request still gets an answer that can be decoded, so the asker is told no and
        // is not left waiting.
        QVERIFY(answer);
        QVERIFY(!answer->ok);
        QCOMPARE(r.program->bar().PanelCount(), 3);
    }

    // Relative paths are resolved against the asking process's directory and cleaned: out/../x in
    // /home becomes /home/x. The same CommandLine is used again with other actions, its earlier
    // fields still set.
    void requestsTravelWithAbsolutePaths() {
        CommandLine c = Import({QStringLiteral("rel/a.txt")});
        const auto back = DecodeRequest(EncodeRequest(c));
        QVERIFY(back);
        QCOMPARE(back->files,
                 QStringList({QDir::cleanPath(QDir::current().filePath("rel/a.txt"))}));
        c.action = CommandLine::Action::Export;
        c.folder = QStringLiteral("out/../x");
        QCOMPARE(DecodeRequest(EncodeRequest(c))->folder,
                 QDir::cleanPath(QDir::current().filePath("x")));
        c.action = CommandLine::Action::SyncFolder;
        const auto sync = DecodeRequest(EncodeRequest(c));
        QCOMPARE(int(sync->action), int(CommandLine::Action::SyncFolder));
        QCOMPARE(sync->folder, QDir::cleanPath(QDir::current().filePath("x")));
    }

    void theCommandLineChoosesTheSyncFolder_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("folder");
        using A = CommandLine::Action;
        // Parsing leaves the tilde as typed.
        QTest::newRow("a folder") << QStringList{"--sync-folder", "~/Sync"} << int(A::SyncFolder)
                                  << "~/Sync";
        QTest::newRow("with =") << QStringList{"--sync-folder=/s"} << int(A::SyncFolder) << "/s";
        QTest::newRow("off") << QStringList{"--no-sync"} << int(A::NoSync) << "";
        QTest::newRow("no folder") << QStringList{"--sync-folder"} << int(A::Error) << "";
        QTest::newRow("an empty folder") << QStringList{"--sync-folder="} << int(A::Error) << "";
        // Requests that exclude each other are an error, and so is the same one given twice;
        // neither the first nor the last wins.
        QTest::newRow("both") << QStringList{"--no-sync", "--sync-folder", "/s"} << int(A::Error)
                              << "";
        QTest::newRow("twice") << QStringList{"--sync-folder", "/a", "--sync-folder", "/b"}
                               << int(A::Error) << "";
        QTest::newRow("with another request")
            << QStringList{"--show", "--no-sync"} << int(A::Error) << "";
    }
    void theCommandLineChoosesTheSyncFolder() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, folder);
        // The parser expects the program's name first, as in argv.
        arguments.prepend(QStringLiteral("quillet"));
        const CommandLine c = ParseCommandLine(arguments);
        QCOMPARE(int(c.action), action);
        // For an error the folder column is only a filler and is not compared.
        if (c.action != CommandLine::Action::Error) {
            QCOMPARE(c.folder, folder);
        }
        QVERIFY(UsageText().contains(QLatin1String("--sync-folder <folder>")));
        QVERIFY(UsageText().contains(QLatin1String("--no-sync")));
    }

    // A later start's --sync-folder and --no-sync change the running bar's choice, and the asker
    // hears what was done or why not.
    void theSyncFolderIsChosenThroughTheSocket() {
        Running r;
        QTemporaryDir shared;
        // The option keeps the canonical path, which differs from the one asked for when the
        // temporary directory is reached through a symbolic link.
        const QString path = QDir(shared.path()).canonicalPath();
        auto ask = [&r](const CommandLine& c) {
            // Still true from the request before; left so, the wait below would end at once and
            // Join would block the thread that has to answer.
            r.done = false;
            r.Ask(EncodeRequest(c));
            (void)QTest::qWaitFor([&r] { return r.done.load(); }, 30000);
            r.Join();
            // An answer that cannot be decoded becomes a refusal, so the checks fail with a text
            // instead of reading an empty optional.
            return DecodeAnswer(r.answer.answer).value_or(RemoteAnswer{false, "no answer"});
        };
        CommandLine c;
        c.action = CommandLine::Action::SyncFolder;
        c.folder = shared.path();
        RemoteAnswer answer = ask(c);
        QVERIFY2(answer.ok, qPrintable(answer.message));
        QVERIFY(answer.message.contains(path));
        QCOMPARE(ReadOption(r.program->store(), Option::SyncFolder), path);
        QVERIFY(r.program->bar().mnuSync->isChecked());
        // Both notes reach the folder without anything else done.
        QTRY_COMPARE_WITH_TIMEOUT(
            QDir(path).entryList({QStringLiteral("*.note")}, QDir::Files).size(), 2, 30000);
        // A fresh store reads the file itself, so the choice is shown to outlast the running
        // program.
        QCOMPARE(SettingsStore(r.StorePath()).ReadValue(kOptions, QStringLiteral("SyncFolder")),
                 path);

        // A plain file is put at the path, so it exists but cannot serve as a folder. The refusal
        // must leave the earlier choice standing.
        c.folder = r.File("no-folder");
        QFile(c.folder).open(QIODevice::WriteOnly);
        answer = ask(c);
        QVERIFY(!answer.ok);
        QVERIFY2(answer.message.contains(QLatin1String("it is not a folder")),
                 qPrintable(answer.message));
        QCOMPARE(ReadOption(r.program->store(), Option::SyncFolder), path);

        c.action = CommandLine::Action::NoSync;
        answer = ask(c);
        QVERIFY(answer.ok);
        // The answer names the folder given up, not the refused one that c.folder still holds.
        QVERIFY(answer.message.contains(path));
        QVERIFY(ReadOption(r.program->store(), Option::SyncFolder).isEmpty());
        QVERIFY(!r.program->bar().mnuSync->isChecked());
    }

    // Without a notification area there is nothing to bring a hidden bar back from: --toggle
    // leaves it on screen and says so; a bar off screen comes back.
    void toggleWithoutANotificationArea() {
        Running r;
        Main& bar = r.program->bar();
        bar.show();
        // Confirms the precondition: the platform the test runs on offers no notification area, so
        // hiding is not on the menu.
        QVERIFY(!bar.mnuHide->isEnabled());
        QString why;
        QVERIFY(!r.program->ToggleBar(&why));
        QVERIFY(why.contains(QLatin1String("notification area")));
        QVERIFY(bar.isVisible());
        // Hidden directly, past ToggleBar, since that would refuse; the next toggle then has a bar
        // to bring back.
        bar.hide();
        QVERIFY(r.program->ToggleBar(&why));
        QVERIFY(bar.isVisible());
        QCOMPARE(r.program->store().ReadValue(kOptions, QStringLiteral("Visible")),
                 QStringLiteral("True"));
    }
};

// Makes the QApplication that the bar's widgets need, then runs each private slot, once for each
// row where a slot of the same name ending in _data supplies them.
QTEST_MAIN(TestRemote)
#include "tst_remote.moc"
