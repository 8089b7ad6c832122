#include "app/commandline.h"

#include <QCommandLineParser>

namespace quillet {

namespace {

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Print this help and end.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Print the version and end.")};
    QCommandLineOption show{QStringLiteral("show"),
                            QStringLiteral("Bring the bar on screen, as \"Show me\" does; "
                                           "starts Quillet when it is not running.")};
    QCommandLineOption newNote{QStringLiteral("new"),
                               QStringLiteral("Open the editor for a new note, as \"New\" does; "
                                              "starts Quillet when it is not running.")};
    QCommandLineOption toggle{QStringLiteral("toggle"),
                              QStringLiteral("Hide the bar when it is on screen, show it "
                                             "otherwise.")};
    QCommandLineOption exportTo{
        QStringLiteral("export"),
        QStringLiteral("Write every note into <folder>, a new or empty one: NNN.txt for a "
                       "note's text, NNN.locked for a locked note (still sealed), "
                       "NNN.reminder for its reminders."),
        QStringLiteral("folder")};
    QCommandLineOption importFrom{
        QStringLiteral("import"),
        QStringLiteral("Add the notes in <files> after the last note: text files, .locked "
                       "and .reminder files of an export, or a folder holding an export.")};

    void AddTo(QCommandLineParser& parser) const {
        parser.setApplicationDescription(
            QStringLiteral("A sticky-notes bar at the edge of the screen. Without an option,\n"
                           "starts the bar (or does nothing when it runs already)."));
        parser.addOptions({help, version, show, newNote, toggle, exportTo, importFrom});
        parser.addPositionalArgument(QStringLiteral("files"),
                                     QStringLiteral("The files (or folders) for --import."),
                                     QStringLiteral("[files...]"));
    }
};

CommandLine Failure(const QString& error) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = error;
    return c;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    const Options o;
    QCommandLineParser parser;
    o.AddTo(parser);
    if (!parser.parse(arguments)) {
        return Failure(parser.errorText());
    }
    CommandLine c;
    if (parser.isSet(o.help)) {
        c.action = CommandLine::Action::Help;
        return c;
    }
    if (parser.isSet(o.version)) {
        c.action = CommandLine::Action::Version;
        return c;
    }
    int actions = 0;
    const QList<std::pair<const QCommandLineOption*, CommandLine::Action>> table = {
        {&o.show, CommandLine::Action::Show},         {&o.newNote, CommandLine::Action::New},
        {&o.toggle, CommandLine::Action::Toggle},     {&o.exportTo, CommandLine::Action::Export},
        {&o.importFrom, CommandLine::Action::Import},
    };
    for (const auto& [option, action] : table) {
        // An option given twice counts twice: "--export a --export b" is no clearer.
        const auto times = option->valueName().isEmpty() ? qsizetype(parser.isSet(*option))
                                                         : parser.values(*option).size();
        if (times > 0) {
            actions += int(times);
            c.action = action;
        }
    }
    if (actions > 1) {
        return Failure(QStringLiteral("Give one of --show, --new, --toggle, --export and "
                                      "--import at a time."));
    }
    const QStringList positional = parser.positionalArguments();
    if (c.action == CommandLine::Action::Import) {
        if (positional.isEmpty()) {
            return Failure(QStringLiteral("--import needs the files to import."));
        }
        c.files = positional;
    } else if (!positional.isEmpty()) {
        return Failure(QStringLiteral("Unexpected argument '%1'.").arg(positional.first()));
    }
    if (c.action == CommandLine::Action::Export) {
        c.folder = parser.value(o.exportTo);
        if (c.folder.isEmpty()) {
            return Failure(QStringLiteral("--export needs a folder."));
        }
    }
    return c;
}

QString UsageText() {
    const Options o;
    QCommandLineParser parser;
    o.AddTo(parser);
    // The parser names the program by the path it was started with, or by a placeholder before
    // there is an application object; the usage names the command a user types.
    QString text = parser.helpText();
    const qsizetype from = text.indexOf(QLatin1String("Usage: "));
    const qsizetype to = text.indexOf(QLatin1String(" [options]"));
    if (from == 0 && to > from) {
        text.replace(7, to - 7, QLatin1String("quillet"));
    }
    return text;
}

QString VersionText() {
    return QStringLiteral("quillet " QUILLET_VERSION "\n");
}

} // namespace quillet
