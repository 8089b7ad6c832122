#include "fuzztargets.h"
#include "scratch.h"

#include "store/inifile.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace quillet::fuzz {

namespace {

// Sections without keys are not kept: to every reader they are the same as missing ones.
IniData WithoutEmptySections(IniData data) {
    data.removeIf([](const auto& section) { return section.value().isEmpty(); });
    return data;
}

bool StoreHolds(const SettingsStore& store, const IniData& data) {
    for (auto s = data.cbegin(); s != data.cend(); ++s) {
        if (store.CountKeys(s.key()) !=
            (s->isEmpty() ? std::nullopt : std::optional(int(s->size())))) {
            return false;
        }
        for (auto k = s->cbegin(); k != s->cend(); ++k) {
            if (store.ReadValue(s.key(), k.key(), QStringLiteral("\x01missing")) != k.value()) {
                return false;
            }
        }
    }
    return true;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool IsPrivate(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0777) == 0600;
}

void CheckText(const std::optional<IniData>& parsed, const IniParseError& error) {
    if (!parsed) {
        Check(!error.reason.isEmpty(), "a refused file says why");
        return;
    }
    const QByteArray written = IniFile::Serialize(*parsed);
    const auto again = IniFile::Parse(written);
    Check(again.has_value(), "what the store writes, it reads");
    if (again) {
        Check(*again == WithoutEmptySections(*parsed), "writing and reading back changes nothing");
        Check(IniFile::Serialize(*again) == written, "writing the same data gives the same file");
    }
}

// A file that loads is committed and loads back the same; one that does not is kept aside,
// byte for byte, and never overwritten.
void CheckStoreFile(const QByteArray& bytes, const std::optional<IniData>& parsed) {
    const QString folder = FreshScratchFolder();
    const QString path = folder + QLatin1String("/Quillet v1.0.ini");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            return;
        }
    }
    QString aside;
    {
        SettingsStore store(path);
        if (parsed) {
            Check(store.SetAsidePath().isEmpty() && store.LoadProblem().isEmpty(),
                  "a file that parses loads");
            Check(StoreHolds(store, *parsed), "the store holds what the file holds");
        } else {
            aside = store.SetAsidePath();
            Check(!aside.isEmpty() && aside != path, "an unreadable file is moved aside");
            Check(ReadAll(aside) == bytes, "the file kept aside is the file as it was");
            Check(!store.CountKeys(kNotes) && !store.CountKeys(kOptions),
                  "an unreadable file starts an empty store");
        }
        // A write undone: the store is dirty but its content is what was loaded.
        store.WriteValue(kOptions, QStringLiteral("\x01"), QStringLiteral("x"));
        store.DeleteKey(kOptions, QStringLiteral("\x01"));
        store.WriteValue(kTimes, QStringLiteral("000"), QString());
        Check(store.Commit(), "a commit to a writable folder succeeds");
    }
    Check(IsPrivate(path), "the store file is private to the user");
    SettingsStore reloaded(path);
    Check(reloaded.LoadProblem().isEmpty(), "a committed store loads");
    IniData expected = parsed ? WithoutEmptySections(*parsed) : IniData();
    expected[kTimes][QStringLiteral("000")] = QString();
    Check(StoreHolds(reloaded, expected), "a committed store loads back what it held");
    if (!aside.isEmpty()) {
        Check(ReadAll(aside) == bytes, "the commit left the file kept aside alone");
    }
}

} // namespace

int StoreFile(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniParseError error;
    const auto parsed = IniFile::Parse(bytes, &error);
    CheckText(parsed, error);
    CheckStoreFile(bytes, parsed);
    return 0;
}

} // namespace quillet::fuzz
