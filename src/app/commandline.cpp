// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "platform/translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace quillet {

namespace {

// The texts come through Catalogue: the command line is read before there is an application
// object.
struct Options {
    // Giving -h or --help only marks this option as set; ParseCommandLine turns that into an
    // action, and the caller does the printing.
    QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")},
        Catalogue::translate("quillet::CommandLine", "Print this help and end.")};
    QCommandLineOption version{
        {QStringLiteral("v"), QStringLiteral("version")},
        Catalogue::translate("quillet::CommandLine", "Print the version and end.")};
    QCommandLineOption show{QStringLiteral("show"),
                            Catalogue::translate("quillet::CommandLine",
                                                 "Bring the bar on screen, as \"Show me\" does; "
                                                 "starts Quillet when it is not running.")};
    QCommandLineOption newNote{
        QStringLiteral("new"),
        Catalogue::translate("quillet::CommandLine",
                             "Open the editor for a new note, as \"New\" "
                             "does; starts Quillet when it is not running.")};
    QCommandLineOption toggle{QStringLiteral("toggle"),
                              Catalogue::translate("quillet::CommandLine",
                                                   "Hide the bar when it is on screen, show it "
                                                   "otherwise.")};
    // The last argument, the value name, makes this option take a value, and ParseCommandLine
    // reads it to decide how to count the option. With nothing after it, --export already fails in
    // the parser.
    QCommandLineOption exportTo{
        QStringLiteral("export"),
        Catalogue::translate("quillet::CommandLine",
                             "Write every note into <folder>, a new or empty one: NNN.txt for a "
                             "note's text, NNN.locked for a locked note (still sealed), "
                             "NNN.reminder for its reminders."),
        Catalogue::translate("quillet::CommandLine", "folder", "the value of --export")};
    // Without a value name this is a plain switch: in "--import a.txt b.txt" both names arrive as
    // positional arguments, so one switch can take a whole list.
    QCommandLineOption importFrom{
        QStringLiteral("import"),
        Catalogue::translate("quillet::CommandLine",
                             "Add the notes in <files> after the last note: text files, .locked "
                             "and .reminder files of an export, or a folder holding an export.")};
    QCommandLineOption syncFolder{
        QStringLiteral("sync-folder"),
        Catalogue::translate("quillet::CommandLine",
                             "Sync the notes through <folder> from now on, as Options > \"Sync "
                             "Folder\u2026\" does: a folder a file sync (Syncthing) carries "
                             "between machines. Kept as this machine's choice."),
        Catalogue::translate("quillet::CommandLine", "folder", "the value of --sync-folder")};
    QCommandLineOption noSync{QStringLiteral("no-sync"),
                              Catalogue::translate("quillet::CommandLine",
                                                   "Stop syncing the notes through a folder; "
                                                   "they stay as they are on this machine.")};

    // Gives ParseCommandLine and UsageText the same set of options, so the help lists what parsing
    // accepts.
    void AddTo(QCommandLineParser& parser) const {
        parser.setApplicationDescription(Catalogue::translate(
            "quillet::CommandLine",
            "A sticky-notes bar at the edge of the screen. Without an option,\n"
            "starts the bar (or does nothing when it runs already)."));
        // The help lists the options in this order. A new action also needs a row in the table of
        // ParseCommandLine; without one it would be accepted but treated as a plain start.
        parser.addOptions(
            {help, version, show, newNote, toggle, exportTo, importFrom, syncFolder, noSync});
        // This only feeds the help text. The parser takes positional arguments beside whatever
        // option is given, so ParseCommandLine itself refuses them where --import is absent.
        parser.addPositionalArgument(
            Catalogue::translate("quillet::CommandLine", "files", "the arguments of --import"),
            Catalogue::translate("quillet::CommandLine", "The files (or folders) for --import."),
            Catalogue::translate("quillet::CommandLine", "[files...]"));
    }
};

// Starts from a fresh CommandLine, so an action, folder or file list gathered before the failed
// check does not reach the caller along with the error.
CommandLine Failure(const QString& error) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = error;
    return c;
}

} // namespace

// Expects the program's name as the first argument, as argv has it; the parser skips that entry.
// Nothing is printed and the process is not ended here: each problem comes back as Action::Error
// with its text.
CommandLine ParseCommandLine(const QStringList& arguments) {
    const Options o;
    QCommandLineParser parser;
    o.AddTo(parser);
    // An unknown option or a missing value ends here, before help is looked at, so "--help
    // --bogus" is an error and not a request for help.
    if (!parser.parse(arguments)) {
        return Failure(parser.errorText());
    }
    CommandLine c;
    // Help goes before version, and both go before the checks below: "--help --show --new stray"
    // still gives the help.
    if (parser.isSet(o.help)) {
        c.action = CommandLine::Action::Help;
        return c;
    }
    if (parser.isSet(o.version)) {
        c.action = CommandLine::Action::Version;
        return c;
    }
    int actions = 0;
    // The rows point into `o`, which must outlive the table. Help and version have no row, having
    // returned already.
    const QList<std::pair<const QCommandLineOption*, CommandLine::Action>> table = {
        {&o.show, CommandLine::Action::Show},
        {&o.newNote, CommandLine::Action::New},
        {&o.toggle, CommandLine::Action::Toggle},
        {&o.exportTo, CommandLine::Action::Export},
        {&o.importFrom, CommandLine::Action::Import},
        {&o.syncFolder, CommandLine::Action::SyncFolder},
        {&o.noSync, CommandLine::Action::NoSync},
    };
    for (const auto& [option, action] : table) {
        // An option given twice counts twice: "--export a --export b" is no clearer.
        const auto times = option->valueName().isEmpty() ? qsizetype(parser.isSet(*option))
                                                         : parser.values(*option).size();
        // A switch counts once however often it is repeated, since isSet is just yes or no:
        // "--show --show" makes 1. An option with a value counts its values, so "--export a
        // --export b" makes 2 and is refused below.
        if (times > 0) {
            actions += int(times);
            // With several hits the last row of the table wins, which has no effect: a total above
            // 1 is refused.
            c.action = action;
        }
    }
    // A total of 0 passes too and leaves the action at its default, Start.
    if (actions > 1) {
        return Failure(Catalogue::translate("quillet::CommandLine",
                                            "Give one of --show, --new, --toggle, --export, "
                                            "--import, --sync-folder and --no-sync at a time."));
    }
    // These are the words that are neither options nor values of options: "--export out extra"
    // leaves only "extra" here.
    const QStringList positional = parser.positionalArguments();
    if (c.action == CommandLine::Action::Import) {
        if (positional.isEmpty()) {
            return Failure(Catalogue::translate("quillet::CommandLine",
                                                "--import needs the files to import."));
        }
        // Kept as typed; whether the files exist or can be read is not checked here.
        c.files = positional;
    } else if (!positional.isEmpty()) {
        return Failure(Catalogue::translate("quillet::CommandLine", "Unexpected argument '%1'.")
                           .arg(positional.first()));
    }
    if (c.action == CommandLine::Action::Export) {
        // There is exactly one value at this point, because a second one would have made the count
        // 2.
        c.folder = parser.value(o.exportTo);
        // An empty value gets past the parser, for example "--export=" or an empty quoted word
        // after the option.
        if (c.folder.isEmpty()) {
            return Failure(
                Catalogue::translate("quillet::CommandLine", "--export needs a folder."));
        }
    }
    if (c.action == CommandLine::Action::SyncFolder) {
        c.folder = parser.value(o.syncFolder);
        if (c.folder.isEmpty()) {
            return Failure(
                Catalogue::translate("quillet::CommandLine", "--sync-folder needs a folder."));
        }
    }
    return c;
}

// The parser is set up but never parses, since the help depends only on the registered options.
QString UsageText() {
    const Options o;
    QCommandLineParser parser;
    o.AddTo(parser);
    // The parser names the program by the path it was started with, or by a placeholder before
    // there is an application object, in its first line ("Usage: %1", in the user's language);
    // the usage names the command a user types.
    QString text = parser.helpText();
    // Must be the same name the parser puts in its text, or the comparison below fails and the
    // path stays.
    const QString started = QCoreApplication::instance() ? QCoreApplication::arguments().value(0)
                                                         : QStringLiteral("<executable_name>");
    // Qt's own text, from Qt's catalogue: not a literal, so that it stays out of the program's.
    const char* const qtUsage = "Usage: %1";
    const QString usage = QCommandLineParser::tr(qtUsage);
    // The name's position depends on the translation, so it is looked up; -1 means there is no
    // place for it.
    const qsizetype at = usage.indexOf(QLatin1String("%1"));
    // For "Usage: /usr/bin/quillet [options]", `at` is 7 and 16 characters are replaced, giving
    // "Usage: quillet [options]". If the text does not begin exactly this way, it is returned
    // unchanged.
    if (at >= 0 && !started.isEmpty() && text.startsWith(usage.left(at) + started)) {
        text.replace(at, started.size(), QLatin1String("quillet"));
    }
    return text;
}

// The pieces are joined at compile time, so QUILLET_VERSION must expand to a string literal. The
// line break is included because the caller prints the text as it is.
QString VersionText() {
    return QStringLiteral("quillet " QUILLET_VERSION "\n");
}

} // namespace quillet
