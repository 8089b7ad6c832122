// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace quillet {

// The autorun entry: the command the desktop runs for this program when the user logs on.
class AutorunEntry {
public:
    virtual ~AutorunEntry() = default;
    // The command as it stands in the entry; empty when there is none.
    virtual QString ReadCommand() const = 0;
    // Makes `command` the one the entry runs at logon; an empty command removes the entry.
    // False when the entry could not be written (or `command` cannot be stored in it): nothing
    // changed then.
    virtual bool WriteCommand(const QString& command) = 0;
    // `program` as one word of a command, quoted and escaped as the entry's syntax needs.
    virtual QString CommandWord(const QString& program) const = 0;
};

// The autorun entry as the desktops keep it: $XDG_CONFIG_HOME/autostart/quillet.desktop. The
// folder is the desktop's list of programs started at logon, and this entry in it is Quillet's
// own, written whole with the command it runs.
class XdgAutorunEntry final : public AutorunEntry {
public:
    // Looked up at every call, so the environment in force decides.
    static QString EntryPath();

    QString ReadCommand() const override;
    bool WriteCommand(const QString& command) override;
    QString CommandWord(const QString& program) const override;

private:
    static QStringList NewEntry(const QString& command);
};

} // namespace quillet
