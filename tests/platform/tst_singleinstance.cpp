// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandchannel.h"
#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quillet;
using Outcome = SingleInstance::Outcome;

namespace {

// Used as both user and group id wherever a test needs somebody else's file or process; taking it
// on or giving files to it needs root, so those tests skip otherwise.
constexpr uid_t kNobody = 65534;

// Uses lstat, so a link shows its own mode and not its target's. The mask drops the file type
// bits: a socket's 0140600 gives 0600. A path that cannot be read gives 0, which no expected mode
// here equals.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs `body` in a child process and gives its exit status; the child never returns here.
template <typename Body> int InChild(Body body) {
    const pid_t pid = ::fork();
    // The child has copies of the parent's locks and temporary folders. Leaving by _exit runs none
    // of their destructors, so it cannot delete or release what the parent still uses.
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw wait status, not an exit code: callers take it apart with WIFEXITED,
    // WEXITSTATUS or WIFSIGNALED, which is how a killed child is told from one that returned.
    return status;
}

// A deep folder whose path is far longer than a socket address can hold.
QString DeepFolder(const QTemporaryDir& dir) {
    // Measured in encoded bytes, as a socket address is. A 30 byte start grows by 26 a round to
    // 238 after eight rounds, and the last part makes it 246. Nothing is created here, so
    // TryAcquire has to make the whole chain.
    QString path = dir.path();
    while (QFile::encodeName(path).size() < 220) {
        path += QStringLiteral("/a-rather-long-folder-name");
    }
    return path + QStringLiteral("/Quillet");
}

// Asks in another thread (the call blocks) while this one serves the socket.
CommandClient::Result AskWhileServing(const QString& folder, const QByteArray& request,
                                      CommandServer& server, const QByteArray& answer) {
    // Answers with the prefix and then the line received, which proves that the request arrived
    // whole. The prefix is captured by value because the connection lasts as long as the server,
    // past this call. A second call on the same server would connect a second handler.
    QObject::connect(&server, &CommandServer::received, &server,
                     [answer](CommandRequest* r) { r->Answer(answer + r->Line()); });
    // Written by the asker alone until it is joined and read only after that, so it needs no lock.
    CommandClient::Result result;
    std::atomic<bool> done = false;
    std::thread asker([&] {
        result = CommandClient::Ask(folder, request, 20000);
        done = true;
    });
    // The asker gives up after 20 s by itself, so this ends.
    while (!done.load()) {
        // The server lives in this thread, so its events are handled here; a plain join would
        // leave the asker waiting until its time ran out.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    asker.join();
    return result;
}

} // namespace

// Each test makes its own temporary folder, so no lock or socket carries over from one to the
// next. Where processes matter the tests fork real ones, since a lock's owner and a socket's peer
// are known to the kernel by process.
class TestSingleInstance final : public QObject {
    Q_OBJECT
private slots:
    void oneProgramPerStore() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Quillet"));
        // All three are built before the folder exists: building one takes no lock, and the first
        // TryAcquire makes the folder.
        SingleInstance first(folder);
        SingleInstance second(folder);
        // The same folder by another spelling is the same store.
        SingleInstance third(folder + QStringLiteral("/../Quillet/"));
        QCOMPARE(first.TryAcquire(), Outcome::Acquired);
        // Asking again while holding the lock is harmless and gives the same answer.
        QCOMPARE(first.TryAcquire(), Outcome::Acquired);
        // Two objects in one process must shut each other out too. A lock owned by the process as
        // a whole, such as a plain fcntl record lock, would let the second one in.
        QCOMPARE(second.TryAcquire(), Outcome::Busy);
        QCOMPARE(third.TryAcquire(), Outcome::Busy);
        QCOMPARE(ModeOf(folder), mode_t(0700));
        QCOMPARE(ModeOf(folder + QStringLiteral("/quillet.lock")), mode_t(0600));
        // Another process sees it just the same.
        const int status = InChild([&] {
            SingleInstance other(folder);
            return other.TryAcquire() == Outcome::Busy ? 0 : 1;
        });
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // However a run ends, the kernel drops its lock: the next start is never blocked.
    void aCrashedRunNeverBlocksTheNext() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Quillet"));
        // SIGKILL cannot be caught, so no destructor gets to release the lock. Both return values
        // mean the child ended normally, which the WIFSIGNALED check below reports as a failure.
        const int status = InChild([&] {
            SingleInstance crashing(folder);
            if (crashing.TryAcquire() != Outcome::Acquired) {
                return 1;
            }
            ::raise(SIGKILL);
            return 2;
        });
        QVERIFY(WIFSIGNALED(status));
        // The file outlives its holder, so its mere presence must not count as a lock.
        QVERIFY(QFile::exists(folder + QStringLiteral("/quillet.lock")));
        SingleInstance next(folder);
        QCOMPARE(next.TryAcquire(), Outcome::Acquired);
    }

    // A lock file an earlier version left (it named a process) means nothing now.
    void anOldLockFileIsNoLock() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Quillet"));
        QVERIFY(QDir().mkpath(folder));
        QFile f(folder + QStringLiteral("/quillet.lock"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The most convincing leftover there can be: it names a process that is alive, this one,
        // on this very host. A check of whether the named process still runs would wrongly answer
        // Busy.
        f.write(QByteArray::number(::getpid()) + "\nquillet\n" +
                QSysInfo::machineHostName().toUtf8() + "\n");
        f.close();
        SingleInstance next(folder);
        QCOMPARE(next.TryAcquire(), Outcome::Acquired);
    }

    // The lock lives with the store alone: a lock planted in the shared temporary folder, or a
    // runtime folder that differs or is missing, changes nothing.
    void theRuntimeAndTemporaryFoldersPlayNoPart() {
        QTemporaryDir dir;
        QTemporaryDir tmp;
        const QString folder = dir.filePath(QStringLiteral("Quillet"));
        // Kept apart from the value because qgetenv gives an empty array both for an unset
        // variable and for an empty one.
        const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
        // Held until the test returns, so a lock looked for in the temporary folder would be found
        // taken.
        QLockFile planted(tmp.filePath(QStringLiteral("quillet.lock")));
        QVERIFY(planted.tryLock(0));
        SingleInstance first(folder);
        QCOMPARE(first.TryAcquire(), Outcome::Acquired);
        // The environment changes between the two instances. The second must still meet the
        // first's lock, which it would miss if the runtime folder had a say in where the lock
        // lies.
        qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
        SingleInstance second(folder);
        QCOMPARE(second.TryAcquire(), Outcome::Busy);
        if (hadTmp) {
            qputenv("TMPDIR", oldTmp);
        } else {
            qunsetenv("TMPDIR");
        }
    }

    void unsafeFoldersAreRefused_data() {
        // Picks the branch that prepares the folder; in the two rows that are a mode it is also
        // read as an octal number.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("refused");
        QTest::newRow("missing: made private") << "missing" << false;
        QTest::newRow("0755 of the user's: made private") << "0755" << false;
        QTest::newRow("0777 of the user's: made private") << "0777" << false;
        QTest::newRow("a link to a folder") << "link" << true;
        QTest::newRow("a file") << "file" << true;
        QTest::newRow("a link planted at the lock") << "lock link" << true;
        QTest::newRow("another user's folder") << "foreign folder" << true;
        QTest::newRow("another user's lock file") << "foreign lock" << true;
    }
    void unsafeFoldersAreRefused() {
        QFETCH(QString, setup);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Quillet"));
        const QString lock = folder + QStringLiteral("/quillet.lock");
        const QString target = dir.filePath(QStringLiteral("target"));
        const QByteArray f = QFile::encodeName(folder);
        if (setup.startsWith(QLatin1String("foreign")) && ::geteuid() != 0) {
            QSKIP("needs root to give a folder to another user");
        }
        if (setup == QLatin1String("0755") || setup == QLatin1String("0777")) {
            QVERIFY(::mkdir(f.constData(), 0700) == 0);
            // mkdir's mode is cut by the umask, so 0777 could come out as 0755; chmod sets it
            // exactly.
            QVERIFY(::chmod(f.constData(), setup.toUInt(nullptr, 8)) == 0);
        } else if (setup == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(target));
            QVERIFY(QFile::link(target, folder));
        } else if (setup == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setup == QLatin1String("lock link")) {
            // The folder itself is in order, and only the lock's name leads elsewhere. The target
            // exists and is empty, so anything written through the link would show in its size.
            QVERIFY(QDir().mkpath(folder));
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(QFile::link(target, lock));
        } else if (setup == QLatin1String("foreign folder")) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chown(f.constData(), kNobody, kNobody) == 0);
            // Open to everyone, so that the owner is what is wrong here, and so that a refusal
            // that had first tightened the mode would show as 0700 below.
            QVERIFY(::chmod(f.constData(), 0777) == 0);
        } else if (setup == QLatin1String("foreign lock")) {
            QVERIFY(QDir().mkpath(folder));
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // The folder stays the user's own: the lock file's owner alone must be enough for a
            // refusal.
            QVERIFY(::chown(QFile::encodeName(lock).constData(), kNobody, kNobody) == 0);
        }
        SingleInstance instance(folder);
        const Outcome got = instance.TryAcquire();
        if (!refused) {
            QCOMPARE(got, Outcome::Acquired);
            QCOMPARE(ModeOf(folder), mode_t(0700));
            return;
        }
        QCOMPARE(got, Outcome::Refused);
        QVERIFY(!instance.Problem().isEmpty());
        QVERIFY(!instance.Holds());
        // Listening depends on holding the lock, so a refused instance gets no socket.
        QCOMPARE(instance.Listen(), -1);
        // Nothing was made in a folder that is not the user's alone, or through a link.
        if (setup == QLatin1String("foreign folder")) {
            QVERIFY(!QFile::exists(lock));
            QCOMPARE(ModeOf(folder), mode_t(0777));
        }
        if (setup == QLatin1String("link")) {
            QVERIFY(QDir(target).isEmpty());
        }
        if (setup == QLatin1String("lock link")) {
            QCOMPARE(QFileInfo(target).size(), 0);
        }
    }

    // A socket address holds 107 bytes; a store deep in a long home folder is reached anyway.
    void aLongPathIsReachedThroughTheFolder() {
        QTemporaryDir dir;
        const QString folder = DeepFolder(dir);
        // Guards the test itself: with a short path the socket would open directly and prove
        // nothing.
        QVERIFY(QFile::encodeName(folder).size() > 200);
        SingleInstance instance(folder);
        QCOMPARE(instance.TryAcquire(), Outcome::Acquired);
        const int fd = instance.Listen();
        QVERIFY2(fd >= 0, qPrintable(instance.Problem()));
        QVERIFY(QFileInfo(folder + QStringLiteral("/quillet.socket")).exists());
        QCOMPARE(ModeOf(folder + QStringLiteral("/quillet.socket")), mode_t(0600));
        CommandServer server(fd);
        const auto r = AskWhileServing(folder, "hello", server, "answer to ");
        QCOMPARE(int(r.outcome), int(CommandClient::Outcome::Answered));
        QCOMPARE(r.answer, QByteArray("answer to hello"));
    }

    // A socket left by a run that ended answers nobody; the next holder of the lock replaces it,
    // and only a socket is ever removed.
    void aLeftSocketIsReplacedAndNothingElse() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Quillet"));
        const QString socket = folder + QStringLiteral("/quillet.socket");
        // The child gets as far as listening before it dies, so both the lock file and the socket
        // file stay behind.
        const int status = InChild([&] {
            SingleInstance crashing(folder);
            if (crashing.TryAcquire() != Outcome::Acquired || crashing.Listen() < 0) {
                return 1;
            }
            ::raise(SIGKILL);
            return 2;
        });
        QVERIFY(WIFSIGNALED(status));
        // The kernel closes a dead process's socket but leaves its name in the folder, so a file
        // there does not mean that somebody listens.
        QVERIFY(QFileInfo(socket).exists());
        QCOMPARE(int(CommandClient::Ask(folder, "x", 1000).outcome),
                 int(CommandClient::Outcome::NobodyListens));
        {
            // The scope ends this instance and its server, so that the third one below can take
            // the lock.
            SingleInstance next(folder);
            QCOMPARE(next.TryAcquire(), Outcome::Acquired);
            const int fd = next.Listen();
            QVERIFY(fd >= 0);
            CommandServer server(fd);
            QCOMPARE(int(AskWhileServing(folder, "again", server, "").outcome),
                     int(CommandClient::Outcome::Answered));
        }
        // Succeeds only if the file is there: a socket's name outlasts an orderly end as well.
        QVERIFY(QFile::remove(socket));
        QFile mine(socket);
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("the user's own");
        mine.close();
        SingleInstance third(folder);
        QCOMPARE(third.TryAcquire(), Outcome::Acquired);
        // The lock was gained, yet listening fails: the name is taken by an ordinary file, which
        // must be kept, not cleared away like a dead socket.
        QCOMPARE(third.Listen(), -1);
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("the user's own"));
        // Failed, and not NobodyListens as with the dead socket under the same name: the asker
        // tells the two apart.
        QCOMPARE(int(CommandClient::Ask(folder, "x", 1000).outcome),
                 int(CommandClient::Outcome::Failed));
    }

    void noFolderMeansNobodyRuns() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Quillet"));
        QCOMPARE(int(CommandClient::Ask(folder, "x", 1000).outcome),
                 int(CommandClient::Outcome::NobodyListens));
        // The asking made nothing.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The running program reads not a byte from a process of another user, even if one could
    // reach its socket.
    void theProgramHearsOnlyItsUser() {
        if (::geteuid() != 0) {
            QSKIP("needs root to connect as another user");
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("open.socket"));
        // QTemporaryDir makes a folder for its owner alone; the other user must be able to pass
        // through it to connect.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        // Set up by hand because SingleInstance would make the socket private, and the other user
        // would be stopped by file modes before the server's own check was reached.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
        // Connecting needs write permission on the socket file, and bind's mode is cut by the
        // umask.
        QVERIFY(::chmod(p.constData(), 0777) == 0);
        QVERIFY(::listen(fd, 4) == 0);
        CommandServer server(fd);
        int heard = 0;
        connect(&server, &CommandServer::received, this, [&heard](CommandRequest* r) {
            ++heard;
            r->Answer("served");
        });
        // A request from another user is refused without a byte read or sent.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The group goes first: once the user id is given up, the process may no longer change
            // its group.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(3);
            }
            const int c = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                ::_exit(4);
            }
            ::send(c, "{\"command\":\"show\"}\n", 19, MSG_NOSIGNAL);
            // End of file or an error means turned away. The handler's "served" would arrive as 6
            // bytes and end the child with 5.
            char b[16];
            ::_exit(::read(c, b, sizeof b) <= 0 ? 0 : 5);
        }
        int status = -1;
        // The child ends once the server turned it away; serve until then.
        while (::waitpid(pid, &status, WNOHANG) != pid) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(server.RefusedPeers(), 1);
        QCOMPARE(heard, 0);
    }

    // ... and a later start trusts no answer from another user's process either.
    void aLaterStartTrustsOnlyItsUser() {
        if (::geteuid() != 0) {
            QSKIP("needs root to listen as another user");
        }
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString folder = dir.filePath(QStringLiteral("Quillet"));
        QVERIFY(::mkdir(QFile::encodeName(folder).constData(), 0777) == 0);
        // The other user must be able to create the socket in here; the mode is tightened again
        // once it listens.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        const QByteArray p = QFile::encodeName(folder + QStringLiteral("/quillet.socket"));
        // The child writes one byte when it listens, so the parent does not change owner and mode
        // or ask too early.
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(3);
            }
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
            if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                ::listen(s, 4) != 0) {
                ::_exit(4);
            }
            ::write(ready[1], "r", 1);
            const int c = ::accept(s, nullptr, nullptr);
            ::send(c, "{\"ok\":true,\"message\":\"\"}\n", 26, MSG_NOSIGNAL);
            char b[64];
            // Keeps the connection open until the asker hangs up, so a lost connection cannot be
            // the reason for the failure.
            while (::read(c, b, sizeof b) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        // With the parent's writing end closed, a child that dies early makes the read return 0
        // instead of waiting for ever.
        char r = 0;
        // Nothing to read means the child could not listen.
        QCOMPARE(::read(ready[0], &r, 1), ssize_t(1));
        // Made to look like the user's own: only the kernel's word on the peer tells.
        QVERIFY(::chown(p.constData(), 0, 0) == 0);
        // Now the folder looks like a private one of the user's, so its mode gives no reason to
        // refuse.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        const auto result = CommandClient::Ask(folder, "{\"command\":\"show\"}", 5000);
        QCOMPARE(int(result.outcome), int(CommandClient::Outcome::Failed));
        QVERIFY(result.answer.isEmpty());
        // The wording is checked because a timeout or a broken connection could also end as
        // Failed; this pins the reason to the peer's user.
        QVERIFY(result.problem.contains(QLatin1String("another user")));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(ready[0]);
    }

    // A request that never ends its line is not kept for ever, and a line of more than the
    // most a request can be is dropped unread.
    void onlyWholeSmallLinesAreHeard() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Quillet"));
        SingleInstance instance(folder);
        QCOMPARE(instance.TryAcquire(), Outcome::Acquired);
        CommandServer server(instance.Listen());
        int heard = 0;
        connect(&server, &CommandServer::received, this, [&heard](CommandRequest* r) {
            ++heard;
            r->Answer("x");
        });
        // Ten bytes over the limit, with no line end among them.
        const QByteArray huge(CommandRequest::kMaxLine + 10, 'a');
        std::atomic<bool> done = false;
        std::thread asker([&] {
            CommandClient::Ask(folder, huge, 20000);
            done = true;
        });
        // Runs the event loop while it waits, which the server needs. Its 30 s outlast the asker's
        // 20 s, so the thread ends by itself even if the server never reacts.
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 30000);
        asker.join();
        QCOMPARE(heard, 0);
    }
};

// Gives the tests a QCoreApplication, which the event loops need, without asking for a display.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
