#include "store/settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

QString ErrnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The folder of the store holds nothing but the user's notes (and kept-aside copies of them):
// nobody else needs to list or enter it.
bool MakePrivateFolder(const QString& dir) {
    const QByteArray path = QFile::encodeName(dir);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        // Missing folders above it (a fresh ~/.config) are made the user's alone too.
        QStringList missing;
        for (QString p = QDir::cleanPath(dir); !QFileInfo::exists(p); p = QFileInfo(p).path()) {
            missing.prepend(p);
        }
        for (const QString& p : missing) {
            if (::mkdir(QFile::encodeName(p).constData(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
        return true;
    }
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if ((st.st_mode & 077) != 0) {
        ::chmod(path.constData(), st.st_mode & 07700);
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(QString filePath, QObject* parent)
    : QObject(parent), path_(std::move(filePath)) {
    retry_.setSingleShot(true);
    retry_.setInterval(5000);
    connect(&retry_, &QTimer::timeout, this, [this] { Commit(); });
    Load();
}

SettingsStore::~SettingsStore() {
    if (dirty_) {
        Commit();
    }
}

QString SettingsStore::DefaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QLatin1String("/.config");
    }
    return base + QLatin1String("/Quillet/") + QLatin1String(kAppName) + QLatin1String(".ini");
}

void SettingsStore::Load() {
    QFile file(path_);
    if (!file.exists()) {
        return;
    }
    IniParseError error;
    std::optional<IniData> parsed;
    if (file.open(QIODevice::ReadOnly)) {
        parsed = IniFile::Parse(file.readAll(), &error);
        file.close();
    } else {
        error.reason = file.errorString();
    }
    if (parsed) {
        data_ = std::move(*parsed);
        Reloaded();
        return;
    }
    // Never overwrite what we could not understand: the user may still recover notes from it.
    loadProblem_ = error.line > 0 ? QStringLiteral("line %1: %2").arg(error.line).arg(error.reason)
                                  : error.reason;
    asidePending_ = true;
    setAside_ = path_;
    QString ignored;
    MoveAside(&ignored);
}

bool SettingsStore::MoveAside(QString* reason) {
    const QString stem = path_ + QLatin1String(".corrupt-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // Never onto an earlier one: two bad files within a second must both survive.
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = stem + u'-' + QString::number(n);
    }
    if (!QFile::rename(path_, aside)) {
        *reason = QStringLiteral("the unreadable store file cannot be moved aside");
        return false;
    }
    setAside_ = aside;
    asidePending_ = false;
    return true;
}

QString SettingsStore::ReadValue(const QString& section, const QString& key) const {
    const auto s = data_.constFind(section);
    if (s == data_.cend()) {
        return {};
    }
    return s->value(key);
}

QString SettingsStore::ReadValue(const QString& section, const QString& key,
                                 const QString& fallback) const {
    const auto s = data_.constFind(section);
    if (s == data_.cend()) {
        return fallback;
    }
    const auto v = s->constFind(key);
    return v == s->cend() ? fallback : *v;
}

QString SettingsStore::ReadValue(const QString& section, const QString& key,
                                 qint64 fallback) const {
    const auto s = data_.constFind(section);
    if (s != data_.cend()) {
        if (const auto v = s->constFind(key); v != s->cend()) {
            return *v;
        }
    }
    return QString::number(fallback);
}

void SettingsStore::WriteValue(const QString& section, const QString& key, const QString& value) {
    auto& s = data_[section];
    const auto v = s.constFind(key);
    if (v != s.cend() && *v == value) {
        return;
    }
    if (v == s.cend()) {
        KeyCame(section, key);
    }
    s.insert(key, value);
    MarkDirty();
    Touched(section, key);
}

bool SettingsStore::HasKey(const QString& section, const QString& key) const {
    const auto s = data_.constFind(section);
    return s != data_.cend() && s->contains(key);
}

std::optional<int> SettingsStore::CountKeys(const QString& section) const {
    const auto s = data_.constFind(section);
    if (s == data_.cend() || s->isEmpty()) {
        return std::nullopt;
    }
    return int(s->size());
}

bool SettingsStore::DeleteKey(const QString& section, const QString& key) {
    const auto s = data_.find(section);
    if (s == data_.end() || s->remove(key) == 0) {
        return false;
    }
    KeyWent(section, key);
    if (s->isEmpty()) {
        data_.erase(s);
    }
    MarkDirty();
    Touched(section, key);
    return true;
}

void SettingsStore::DeleteSection(const QString& section) {
    if (data_.remove(section) > 0) {
        keyOrder_.remove(section);
        MarkDirty();
        Touched(section, QString());
    }
}

// The remembered order is mended in place: thrown away, a large section's list would cost
// more to free than the change it follows, and a sort at the next commit.
void SettingsStore::KeyCame(const QString& section, const QString& key) {
    const auto order = keyOrder_.find(section);
    if (order != keyOrder_.end()) {
        order->insert(std::lower_bound(order->begin(), order->end(), key), key);
    }
}

void SettingsStore::KeyWent(const QString& section, const QString& key) {
    const auto order = keyOrder_.find(section);
    if (order == keyOrder_.end()) {
        return;
    }
    const auto at = std::lower_bound(order->begin(), order->end(), key);
    if (at != order->end() && *at == key) {
        order->erase(at);
    } else {
        keyOrder_.erase(order);
    }
}

quint64 SettingsStore::Revision(const QString& section) const {
    const auto j = journals_.constFind(section);
    return std::max(j == journals_.cend() ? 0 : j->revision, reloaded_);
}

std::optional<QStringList> SettingsStore::ChangedSince(const QString& section,
                                                       quint64 since) const {
    const auto j = journals_.constFind(section);
    if (j == journals_.cend()) {
        return since < reloaded_ ? std::nullopt : std::optional<QStringList>(QStringList());
    }
    if (since < std::max(j->completeSince, reloaded_)) {
        return std::nullopt;
    }
    const auto from = std::upper_bound(j->stamps.cbegin(), j->stamps.cend(), since);
    return j->keys.mid(from - j->stamps.cbegin());
}

void SettingsStore::Touched(const QString& section, const QString& key) {
    // Enough for any one command on a bar of 999 notes; a reader further behind reads anew.
    constexpr qsizetype kJournalLength = 4096;
    Journal& j = journals_[section];
    j.revision = ++stamp_;
    if (key.isNull() || j.keys.size() >= kJournalLength) {
        j.keys.clear();
        j.stamps.clear();
        j.completeSince = key.isNull() ? stamp_ : stamp_ - 1;
    }
    if (!key.isNull()) {
        j.keys.append(key);
        j.stamps.append(stamp_);
    }
    emit changed();
}

void SettingsStore::Reloaded() {
    keyOrder_.clear();
    reloaded_ = ++stamp_;
    journals_.clear();
    emit changed();
}

void SettingsStore::MarkDirty() {
    dirty_ = true;
    if (commitScheduled_) {
        return;
    }
    // A command's writes are gathered and committed together when control goes back to the
    // event loop, so Delete All with a thousand notes costs one file write, not a thousand.
    commitScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        commitScheduled_ = false;
        if (dirty_) {
            Commit();
        }
    });
}

bool SettingsStore::Commit() {
    if (!dirty_) {
        return true;
    }
    QString reason;
    if ((asidePending_ && !MoveAside(&reason)) ||
        !WriteFile(IniFile::Serialize(data_, &keyOrder_), &reason)) {
        retry_.start();
        if (!failing_) {
            failing_ = true;
            emit commitFailed(reason);
        }
        return false;
    }
    dirty_ = false;
    ++commits_;
    retry_.stop();
    if (failing_) {
        failing_ = false;
        emit commitRecovered();
    }
    return true;
}

bool SettingsStore::WriteFile(const QByteArray& bytes, QString* reason) const {
    const QFileInfo info(path_);
    const QString dir = info.absolutePath();
    if (!MakePrivateFolder(dir)) {
        *reason = ErrnoText("cannot create the folder");
        return false;
    }
    // The file holds the user's notes: only the user may read it.
    const QByteArray tmp = QFile::encodeName(path_ + QLatin1String(".tmp"));
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = ErrnoText("cannot create the temporary file");
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) {
        *reason = ErrnoText("cannot write the store");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        *reason = ErrnoText("cannot close the store");
    }
    if (ok && ::rename(tmp.constData(), QFile::encodeName(path_).constData()) != 0) {
        ok = false;
        *reason = ErrnoText("cannot replace the store");
    }
    if (!ok) {
        ::unlink(tmp.constData());
        return false;
    }
    // The rename itself must reach the disk before we call the command done.
    const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace quillet
