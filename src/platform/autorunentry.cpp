// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/autorunentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace quillet {

namespace {

const QLatin1String kGroup("[Desktop Entry]");

QString ConfigHome() {
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base-directory rules say to ignore a relative path here.
    if (!env.isEmpty() && QDir::isAbsolutePath(env)) {
        return env;
    }
    return QDir::homePath() + QLatin1String("/.config");
}

// Folders made for the entry are the user's alone; existing ones are left as they are.
bool MakeMissingFolders(const QString& dir) {
    QStringList missing;
    for (QString p = QDir::cleanPath(QFileInfo(dir).absoluteFilePath()); !QFileInfo::exists(p);
         p = QFileInfo(p).path()) {
        missing.prepend(p);
    }
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    return std::all_of(missing.begin(), missing.end(), [owner](const QString& p) {
        return QDir().mkdir(p, owner) || QFileInfo(p).isDir();
    });
}

bool IsGroupHeader(const QString& line) {
    return line.trimmed().startsWith(QLatin1Char('['));
}

// The value of `line` when it is the Exec key: "Exec", optional blanks, "=", the value.
std::optional<QString> ExecValue(const QString& line) {
    if (!line.startsWith(QLatin1String("Exec"))) {
        return std::nullopt;
    }
    qsizetype i = 4;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'))) {
        ++i;
    }
    if (i >= line.size() || line[i] != QLatin1Char('=')) {
        return std::nullopt;
    }
    return line.mid(i + 1).trimmed();
}

std::optional<QStringList> ReadLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

} // namespace

QString XdgAutorunEntry::EntryPath() {
    return ConfigHome() + QLatin1String("/autostart/quillet.desktop");
}

QString XdgAutorunEntry::ReadCommand() const {
    const auto lines = ReadLines(EntryPath());
    if (!lines) {
        return {};
    }
    bool inEntry = false;
    for (const QString& line : *lines) {
        if (IsGroupHeader(line)) {
            inEntry = line.trimmed() == kGroup;
        } else if (inEntry) {
            if (const auto value = ExecValue(line)) {
                return *value;
            }
        }
    }
    return {};
}

QStringList XdgAutorunEntry::NewEntry(const QString& command) {
    return {kGroup,
            QStringLiteral("Type=Application"),
            QStringLiteral("Name=Quillet"),
            QStringLiteral("Comment=Sticky notes bar at the edge of your screen"),
            QStringLiteral("Exec=") + command,
            QStringLiteral("Icon=quillet"),
            QStringLiteral("Terminal=false"),
            QString()};
}

bool XdgAutorunEntry::WriteCommand(const QString& command) {
    const QString path = EntryPath();
    if (command.trimmed().isEmpty()) {
        return !QFileInfo::exists(path) || QFile::remove(path);
    }
    // A line break would end the Exec line and start keys of its own.
    for (const QChar c : command) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return false;
        }
    }
    if (!MakeMissingFolders(QFileInfo(path).absolutePath())) {
        return false;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The session runs this command as the user at every logon: nobody else may change it,
    // whatever the umask or the mode an earlier entry had.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The entry is written whole: a key left from an earlier entry (Hidden=true, a desktop
    // that is not this one, a condition) would keep the command from running.
    const QByteArray bytes = NewEntry(command).join(QLatin1Char('\n')).toUtf8();
    return out.write(bytes) == bytes.size() && out.commit();
}

QString XdgAutorunEntry::CommandWord(const QString& program) const {
    // Characters the Exec syntax reserves: a word holding one of them must be quoted.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString word = program;
    word.replace(QLatin1Char('%'), QLatin1String("%%"));
    const bool quote =
        std::any_of(word.begin(), word.end(), [](QChar c) { return reserved.contains(c); });
    if (quote) {
        QString inner;
        for (const QChar c : word) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\')) {
                inner += QLatin1Char('\\');
            }
            inner += c;
        }
        word = QLatin1Char('"') + inner + QLatin1Char('"');
    }
    // The value of a desktop-entry key is itself escaped: a backslash is written twice.
    word.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return word;
}

} // namespace quillet
