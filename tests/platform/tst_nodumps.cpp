// SPDX-License-Identifier: GPL-3.0-or-later
// A process that forbade dumps of its memory leaves no core file when it dies, whatever limit it
// was started with, and cannot be made to allow one again by itself or by its children.
#include "platform/nodumps.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;

namespace {

// What the child found, as its exit status: 0 when every check held.
enum ChildResult { Held = 0, Refused = 10, CoreLimit, StillDumpable, RaisedAgain };

[[noreturn]] void InChild(const QByteArray& folder) {
    if (::chdir(folder.constData()) != 0) {
        ::_exit(Refused);
    }
    // The most a shell could give it: unlimited core files, dumpable.
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_CORE, &unlimited);
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    if (!ForbidMemoryDumps()) {
        ::_exit(Refused);
    }
    rlimit now{};
    if (::getrlimit(RLIMIT_CORE, &now) != 0 || now.rlim_cur != 0 || now.rlim_max != 0) {
        ::_exit(CoreLimit);
    }
    if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) {
        ::_exit(StillDumpable);
    }
    if (::geteuid() != 0 && ::setrlimit(RLIMIT_CORE, &unlimited) == 0) {
        ::_exit(RaisedAgain);
    }
    // Dies the way that makes a core file where one is allowed.
    std::signal(SIGABRT, SIG_DFL);
    ::raise(SIGABRT);
    ::_exit(Refused);
}

} // namespace

class TestNoDumps final : public QObject {
    Q_OBJECT
private slots:
    void aProcessThatForbadeDumpsLeavesNoCore() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray path = QFile::encodeName(folder.path());
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            InChild(path);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(
            WIFSIGNALED(status),
            qPrintable(QStringLiteral("the child's check %1 failed").arg(WEXITSTATUS(status))));
        QCOMPARE(WTERMSIG(status), SIGABRT);
        QVERIFY(!WCOREDUMP(status));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestNoDumps)
#include "tst_nodumps.moc"
