#pragma once

#include <QString>
#include <QStringList>

namespace quillet {

// The command the desktop runs for this program when the user logs on.
class LogonStartup {
public:
    virtual ~LogonStartup() = default;
    // The command as it stands in the start-up entry; empty when there is none.
    virtual QString ReadCommand() const = 0;
    // Makes `command` the one the entry runs at logon; an empty command removes the entry.
    // False when the entry could not be written (or `command` cannot be stored in it): nothing
    // changed then.
    virtual bool WriteCommand(const QString& command) = 0;
    // `program` as one word of a command, quoted and escaped as the entry's syntax needs.
    virtual QString CommandWord(const QString& program) const = 0;
};

// The per-user XDG autostart entry $XDG_CONFIG_HOME/autostart/quillet.desktop: the folder is
// the desktop's list of programs started at logon, and this entry in it is Quillet's own,
// written whole with the command it runs.
class XdgAutostart final : public LogonStartup {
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
