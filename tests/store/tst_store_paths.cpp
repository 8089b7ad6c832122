// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and odd things at the store's paths: links, pipes, devices, folders, sockets, huge
// files, names planted where the store writes, a folder that is not the user's own. The store
// never follows a link, never blocks, never reads more than it may, and never writes where it
// must not; what it cannot read it keeps aside and says why. And the daily copies beside it.
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillet;

namespace {

QByteArray Enc(const QString& path) {
    return QFile::encodeName(path);
}

// A file that cannot be opened reads as empty, just like an empty one, so a comparison proves
// something only against bytes that are not empty. Opening follows links.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// lstat looks at the name itself, so a link reports S_IFLNK whatever it leads to. No file type is
// 0, which lets 0 stand for nothing there.
mode_t KindAt(const QString& path) {
    struct stat st {};
    return ::lstat(Enc(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// A store that blocks or reads without end fails the test instead of hanging it.
class Watchdog {
public:
    // The alarm is one timer for the whole process: a second Watchdog alive at the same time would
    // restart the 60 seconds, and the first to end would cancel them for both. When it fires, the
    // default action ends the process, so the tests after it do not run.
    Watchdog() { ::alarm(60); }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

enum class Thing {
    LinkToFile,
    LinkToZero,
    LinkToRandom,
    DanglingLink,
    Pipe,
    Device,
    Socket,
    Folder,
    HugeFile
};

// Puts `thing` at `path`; false (with the reason) when this user cannot make it.
bool Make(Thing thing, const QString& path, const QString& victim, QString* why) {
    // Each way of making a thing below refuses a name already taken, so the path must be free
    // first and nothing is overwritten. Only the device and socket cases fill `why`; after other
    // failures it stays as the caller passed it.
    const QByteArray p = Enc(path);
    switch (thing) {
    case Thing::LinkToFile:
        return ::symlink(Enc(victim).constData(), p.constData()) == 0;
    case Thing::LinkToZero:
        return ::symlink("/dev/zero", p.constData()) == 0;
    case Thing::LinkToRandom:
        return ::symlink("/dev/urandom", p.constData()) == 0;
    case Thing::DanglingLink:
        return ::symlink("/nonexistent/quillet-store", p.constData()) == 0;
    case Thing::Pipe:
        return ::mkfifo(p.constData(), 0600) == 0;
    case Thing::Device:
        if (::mknod(p.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0) {
            *why = QStringLiteral("only root makes device nodes");
            return false;
        }
        return true;
    case Thing::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Equality is refused too, because the path needs a closing zero byte: with the 108 bytes
        // Linux gives sun_path, 107 fit and 108 do not. The zeroed `addr` supplies that byte, as
        // the copy leaves it out.
        if (size_t(p.size()) >= sizeof(addr.sun_path)) {
            *why = QStringLiteral("the path is too long for a socket");
            ::close(fd);
            return false;
        }
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        // bind is what creates the name on disk. Closing the descriptor does not remove it, so a
        // socket with nobody listening stays behind for the store to meet.
        const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
        ::close(fd);
        return ok;
    }
    case Thing::Folder:
        return ::mkdir(p.constData(), 0700) == 0;
    case Thing::HugeFile: {
        // Sparse: a size past the bound without the disk it would take.
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        // 300 x 1024 x 1024 is 314,572,800 bytes, above the 268,435,456 of the 256 MiB that the
        // test table names.
        const bool ok = fd >= 0 && ::ftruncate(fd, off_t(300) * 1024 * 1024) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        return ok;
    }
    }
    return false;
}

} // namespace

// Lets the test tables carry a Thing in a column and QFETCH take it out. The macro specialises a
// Qt template, so it has to stand outside the namespaces.
Q_DECLARE_METATYPE(Thing)

class TestStorePaths final : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Short, so a socket can be bound at it.
    QString Folder() const { return dir_.filePath(QStringLiteral("Q")); }
    QString Path() const { return Folder() + QLatin1String("/store.ini"); }
    QString Victim() const { return dir_.filePath(QStringLiteral("victim.txt")); }
    const QByteArray victimBytes_ = "a file of the user's that the store must never touch\n";

    // Not a slot, so Qt Test does not run it by itself; two _data slots call it to share the rows.
    // `why` is a piece of text expected in the store's message, the same for all four links
    // because the target should make no difference.
    void things_data() {
        QTest::addColumn<Thing>("thing");
        QTest::addColumn<QString>("why");
        QTest::newRow("a link to a file of the user's") << Thing::LinkToFile << "symbolic link";
        QTest::newRow("a link to /dev/zero") << Thing::LinkToZero << "symbolic link";
        QTest::newRow("a link to /dev/urandom") << Thing::LinkToRandom << "symbolic link";
        QTest::newRow("a dangling link") << Thing::DanglingLink << "symbolic link";
        QTest::newRow("a named pipe") << Thing::Pipe << "named pipe";
        QTest::newRow("a device") << Thing::Device << "device";
        QTest::newRow("a socket") << Thing::Socket << "socket";
        QTest::newRow("a folder") << Thing::Folder << "folder";
        QTest::newRow("a file past 256 MiB") << Thing::HugeFile << "256 MiB";
    }

private slots:
    // Watchdog relies on the default action. An ignored signal is inherited from the program that
    // started the tests, and the alarm would then pass unnoticed.
    void initTestCase() { std::signal(SIGALRM, SIG_DFL); }
    // Qt Test calls this before each test and each data row, which gives every one an empty
    // private folder and a fresh victim, whatever the row before left behind.
    void init() {
        // A link or a file left where the folder goes is removed as a name, never followed.
        if (KindAt(Folder()) != S_IFDIR) {
            QFile::remove(Folder());
        }
        QDir(Folder()).removeRecursively();
        QVERIFY(QDir().mkpath(Folder()));
        QVERIFY(QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner));
        QFile::remove(Victim());
        WriteAll(Victim(), victimBytes_);
    }

    void somethingElseAtTheStorePathIsKeptAside_data() { things_data(); }
    void somethingElseAtTheStorePathIsKeptAside();
    void somethingElsePutThereWhileRunningIsKeptAside_data() { things_data(); }
    void somethingElsePutThereWhileRunningIsKeptAside();
    void aNamePlantedWhereTheOldTemporaryWentIsLeftAlone_data();
    void aNamePlantedWhereTheOldTemporaryWentIsLeftAlone();
    void aFolderNotTheUsersOwnIsNeverUsed_data();
    void aFolderNotTheUsersOwnIsNeverUsed();
    void aFolderOpenToAllIsMadePrivate();
    void aDailyCopyKeepsTheLastGoodStore();
    void aWeekOfCopiesIsKept();
    void linksAmongTheCopiesAreNeverFollowed();
};

// The thing is in place before the store object exists, so loading is what meets it. The first
// commit must then create a plain file at the freed name.
void TestStorePaths::somethingElseAtTheStorePathIsKeptAside() {
    QFETCH(Thing, thing);
    QFETCH(QString, why);
    QString cannot;
    if (!Make(thing, Path(), Victim(), &cannot)) {
        QSKIP(qPrintable(cannot.isEmpty() ? QStringLiteral("cannot make it here") : cannot));
    }
    const mode_t kind = KindAt(Path());
    Watchdog dog;
    SettingsStore s(Path());
    QVERIFY2(s.LoadProblem().contains(why), qPrintable(s.LoadProblem()));
    QVERIFY(s.SetAsidePath().contains(QLatin1String(".corrupt-")));
    // Kept as it was: the link itself, the pipe itself, never what they lead to.
    QCOMPARE(KindAt(s.SetAsidePath()), kind);
    QCOMPARE(s.CountKeys(kNotes), std::nullopt);
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("new"));
    QVERIFY(s.Commit());
    QCOMPARE(KindAt(Path()), mode_t(S_IFREG));
    QCOMPARE(SettingsStore(Path()).ReadValue(kNotes, NoteKey(1)), QStringLiteral("new"));
    QCOMPARE(ReadAll(Victim()), victimBytes_);
}

// Here the store has already loaded and committed, and the thing takes the file's place between
// two commits. The second commit has to notice it, move it aside, report it by signal and still
// succeed.
void TestStorePaths::somethingElsePutThereWhileRunningIsKeptAside() {
    QFETCH(Thing, thing);
    QFETCH(QString, why);
    Watchdog dog;
    SettingsStore s(Path());
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("mine"));
    QVERIFY(s.Commit());
    QVERIFY(QFile::remove(Path()));
    QString cannot;
    if (!Make(thing, Path(), Victim(), &cannot)) {
        QSKIP(qPrintable(cannot.isEmpty() ? QStringLiteral("cannot make it here") : cannot));
    }
    const mode_t kind = KindAt(Path());
    // Watching starts after the first commit, so the single signal counted below comes from the
    // second. Its first argument is the path the thing was moved to, the second the reason.
    QSignalSpy aside(&s, &SettingsStore::outsideFileSetAside);
    s.WriteValue(kNotes, NoteKey(2), QStringLiteral("more"));
    QVERIFY(s.Commit());
    QCOMPARE(aside.size(), 1);
    QVERIFY2(aside.first().at(1).toString().contains(why),
             qPrintable(aside.first().at(1).toString()));
    QCOMPARE(KindAt(aside.first().first().toString()), kind);
    QCOMPARE(KindAt(Path()), mode_t(S_IFREG));
    SettingsStore again(Path());
    // Note 1 was committed before the file was removed and was not written again, so finding it
    // shows that the loss of the file lost no notes.
    QCOMPARE(again.ReadValue(kNotes, NoteKey(1)), QStringLiteral("mine"));
    QCOMPARE(again.ReadValue(kNotes, NoteKey(2)), QStringLiteral("more"));
    QCOMPARE(ReadAll(Victim()), victimBytes_);
}

void TestStorePaths::aNamePlantedWhereTheOldTemporaryWentIsLeftAlone_data() {
    QTest::addColumn<Thing>("thing");
    QTest::newRow("a link to a file of the user's") << Thing::LinkToFile;
    QTest::newRow("a named pipe") << Thing::Pipe;
    QTest::newRow("a folder") << Thing::Folder;
}

// The temporary file once had one fixed name, opened without O_EXCL or O_NOFOLLOW: a link
// planted there had the user's file overwritten with the notes, a pipe froze the commit.
void TestStorePaths::aNamePlantedWhereTheOldTemporaryWentIsLeftAlone() {
    QFETCH(Thing, thing);
    const QString planted = Path() + QLatin1String(".tmp");
    QString cannot;
    QVERIFY(Make(thing, planted, Victim(), &cannot));
    const mode_t kind = KindAt(planted);
    Watchdog dog;
    SettingsStore s(Path());
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("secret note"));
    QVERIFY(s.Commit());
    QCOMPARE(ReadAll(Victim()), victimBytes_);
    QCOMPARE(KindAt(planted), kind);
    QCOMPARE(SettingsStore(Path()).ReadValue(kNotes, NoteKey(1)), QStringLiteral("secret note"));
    // Nothing of the commit is left behind under another name.
    const QStringList left = QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot);
    // entryList sorts by name, which fixes the order here. Without QDir::System the pipe would not
    // be listed.
    QCOMPARE(left, (QStringList{QStringLiteral("store.ini"), QStringLiteral("store.ini.tmp")}));
}

void TestStorePaths::aFolderNotTheUsersOwnIsNeverUsed_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("why");
    QTest::newRow("a link to a folder") << "link"
                                        << "symbolic link";
    QTest::newRow("another user's folder") << "other user"
                                           << "another user";
    QTest::newRow("a file where the folder goes") << "file"
                                                  << "not a folder";
}

// The folder behind the link and the other user's folder each hold a valid store with one planted
// note, so reading either would show up as a count instead of no value.
void TestStorePaths::aFolderNotTheUsersOwnIsNeverUsed() {
    QFETCH(QString, how);
    QFETCH(QString, why);
    const QString real = dir_.filePath(QStringLiteral("real"));
    QDir(real).removeRecursively();
    QVERIFY(QDir().mkpath(real));
    WriteAll(real + QLatin1String("/store.ini"), "[Notes]\n001=planted\n");
    init();
    QDir(Folder()).removeRecursively();
    if (how == u"link") {
        QCOMPARE(::symlink(Enc(real).constData(), Enc(Folder()).constData()), 0);
    } else if (how == u"other user") {
        if (::geteuid() != 0) {
            QSKIP("only root can give a folder to another user");
        }
        QVERIFY(QDir().mkpath(Folder()));
        WriteAll(Path(), "[Notes]\n001=planted\n");
        // Done after the planted file is written. The test runs as root here, which access rights
        // do not stop, so the refusal has to come from looking at the owner.
        QCOMPARE(::chown(Enc(Folder()).constData(), 65534, 65534), 0);
    } else {
        WriteAll(Folder(), "not a folder");
    }
    const QByteArray before = ReadAll(real + QLatin1String("/store.ini"));
    SettingsStore s(Path());
    QVERIFY2(s.FolderProblem().contains(why), qPrintable(s.FolderProblem()));
    // Nothing read...
    QCOMPARE(s.CountKeys(kNotes), std::nullopt);
    QVERIFY(s.LoadProblem().isEmpty());
    // ...and nothing written, not even a folder or a copy.
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("mine"));
    QVERIFY(!s.Commit());
    QCOMPARE(ReadAll(real + QLatin1String("/store.ini")), before);
    QCOMPARE(QDir(real).entryList(QDir::Files | QDir::Hidden), QStringList{"store.ini"});
    if (how == u"other user") {
        QCOMPARE(ReadAll(Path()), QByteArray("[Notes]\n001=planted\n"));
        QCOMPARE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"store.ini"});
    }
}

void TestStorePaths::aFolderOpenToAllIsMadePrivate() {
    QCOMPARE(::chmod(Enc(Folder()).constData(), 0777), 0);
    SettingsStore s(Path());
    QVERIFY(s.FolderProblem().isEmpty());
    struct stat st {};
    QCOMPARE(::stat(Enc(Folder()).constData(), &st), 0);
    // 07777 drops the file type but keeps the setuid, setgid and sticky bits, so those must be
    // clear too.
    QCOMPARE(st.st_mode & 07777, 0700u);
}

// Before the first commit of a day, the store as it last stood is copied beside it.
void TestStorePaths::aDailyCopyKeepsTheLastGoodStore() {
    // The stores' clocks hold a reference to this variable, so changing it changes their day. It
    // is declared first so that it outlives them.
    QDate today(2026, 12, 22);
    SettingsStore s(Path());
    s.SetToday([&today] { return today; });
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("monday"));
    QVERIFY(s.Commit());
    // Nothing was on disk before: nothing to copy.
    QVERIFY(s.DailyCopies().isEmpty());
    // The next commit is the first that finds a file on disk, so these bytes, not the ones it
    // writes, must end up in the copy.
    const QByteArray monday = ReadAll(Path());
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("monday, later"));
    QVERIFY(s.Commit());
    const QString copy = Path() + QLatin1String(".backup-2026-12-22");
    QCOMPARE(s.DailyCopies(), QStringList{copy});
    QCOMPARE(ReadAll(copy), monday);
    struct stat st {};
    QCOMPARE(::stat(Enc(copy).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    // One copy a day: later commits leave it as it is.
    s.WriteValue(kNotes, NoteKey(1), QStringLiteral("monday, evening"));
    QVERIFY(s.Commit());
    QCOMPARE(ReadAll(copy), monday);
    // A new run on the same day keeps that copy too.
    {
        // This object did not make the copy, so it can only learn from the disk that today has
        // one.
        SettingsStore later(Path());
        later.SetToday([&today] { return today; });
        later.WriteValue(kNotes, NoteKey(2), QStringLiteral("x"));
        QVERIFY(later.Commit());
    }
    QCOMPARE(ReadAll(copy), monday);
    today = today.addDays(1);
    const QByteArray evening = ReadAll(Path());
    SettingsStore next(Path());
    next.SetToday([&today] { return today; });
    next.WriteValue(kNotes, NoteKey(3), QStringLiteral("tuesday"));
    QVERIFY(next.Commit());
    QCOMPARE(next.DailyCopies().size(), 2);
    QCOMPARE(next.DailyCopies().first(), Path() + QLatin1String(".backup-2026-12-23"));
    QCOMPARE(ReadAll(next.DailyCopies().first()), evening);
}

void TestStorePaths::aWeekOfCopiesIsKept() {
    QDate today(2026, 12, 1);
    SettingsStore s(Path());
    s.SetToday([&today] { return today; });
    for (int day = 0; day < 10; ++day) {
        s.WriteValue(kOptions, QStringLiteral("Timer"), QString::number(day));
        QVERIFY(s.Commit());
        today = today.addDays(1);
    }
    // 1 December finds no file to copy, so the ten commits make nine copies, dated 2 to 10
    // December. With seven kept, those of the 2nd and 3rd are gone.
    const QStringList copies = s.DailyCopies();
    QCOMPARE(copies.size(), 7);
    QCOMPARE(copies.first(), Path() + QLatin1String(".backup-2026-12-10"));
    QCOMPARE(copies.last(), Path() + QLatin1String(".backup-2026-12-04"));
    // A copy opens as a store of its own. The one of 10 December was taken before that day's
    // commit of 9, so it holds the 8 of the day before.
    QCOMPARE(SettingsStore(copies.first()).ReadValue(kOptions, QStringLiteral("Timer")),
             QStringLiteral("8"));
}

void TestStorePaths::linksAmongTheCopiesAreNeverFollowed() {
    QDate today(2026, 12, 22);
    QCOMPARE(::symlink(Enc(Victim()).constData(),
                       Enc(Path() + QLatin1String(".backup-2026-12-22")).constData()),
             0);
    QCOMPARE(::symlink(Enc(Victim()).constData(),
                       Enc(Path() + QLatin1String(".backup-2020-01-01")).constData()),
             0);
    SettingsStore s(Path());
    s.SetToday([&today] { return today; });
    // 22 December has no store on disk to copy, so the seven days from 23 to 29 December make a
    // copy each, enough to push the oldest name out.
    for (int day = 0; day < 8; ++day) {
        s.WriteValue(kOptions, QStringLiteral("Timer"), QString::number(day));
        QVERIFY(s.Commit());
        today = today.addDays(1);
    }
    QCOMPARE(ReadAll(Victim()), victimBytes_);
    // The oldest, a link, was removed as a name; what it pointed to is untouched.
    QCOMPARE(KindAt(Path() + QLatin1String(".backup-2020-01-01")), mode_t(0));
    QCOMPARE(s.DailyCopies().size(), 7);
}

QTEST_GUILESS_MAIN(TestStorePaths)
#include "tst_store_paths.moc"
