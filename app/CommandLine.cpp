#include "app/CommandLine.h"

#include "core/host/AppInfo.h"
#include "framework/core/LocalizedText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace CommandLine {

namespace {

QString Text(const char *key, const char *english) {
    return Localization::GetLocalizedString(
        QStringLiteral("CommandLine.") + QString::fromLatin1(key), QString::fromUtf8(english));
}

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            Text("Help", "Show this help and quit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               Text("Version", "Show the version and quit.")};

    Parser() {
        parser.setApplicationDescription(
            Text("Description", "Turns a folder of pictures into a browsable web gallery."));
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(
            Text("ItemsName", "items"),
            Text("Items", "Folders of pictures and project documents to open. A Vignora that "
                          "runs already opens them."),
            Text("ItemsSyntax", "[folder | document]..."));
    }
};

// Qt's own options, which the application object takes out of the
// arguments itself, and whether each takes a value ("-style fusion" or
// "-style=fusion"); Qt accepts them with one dash or two.
struct QtOption {
    const char *name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"geometry", true},      {"qwindowtitle", true},
    {"title", true},         {"qwindowicon", true},
    {"icon", true},          {"session", true},
    {"display", true},       {"name", true},
    {"style", true},         {"stylesheet", true},
    {"reverse", false},      {"widgetcount", false},
    {"nograb", false},       {"dograb", false},
    {"sync", false},
};

// The arguments less Qt's own options and their values: what the
// program's own parser is to judge. Everything after "--" is an item.
QStringList WithoutQtOptions(const QStringList &arguments) {
    QStringList own;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (i == 0 || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            own << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            own << arguments.mid(i);
            break;
        }
        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool hasValue = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        const QtOption *qt = nullptr;
        for (const QtOption &o : kQtOptions)
            if (name == QLatin1String(o.name))
                qt = &o;
        if (!qt) {
            own << arg;
            continue;
        }
        if (qt->takesValue && !hasValue)
            ++i; // its value
    }
    return own;
}

QString TryHelp() {
    return Text("TryHelp", "Try \"vignora --help\" for the options.");
}

void Print(const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

std::optional<int> AnswerWithoutWindows(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QStringList own = WithoutQtOptions(arguments);
    {
        // The catalogue is not read yet: whether either is asked, or an
        // option is unknown, needs no text.
        QCommandLineParser probe;
        const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
        const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
        probe.addOption(help);
        probe.addOption(version);
        const bool known = probe.parse(own);
        if (known && !probe.isSet(help) && !probe.isSet(version))
            return std::nullopt;
    }
    // Without a display: the texts come from the catalogue beside the program.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(AppInfo::Name());
    QCoreApplication::setApplicationVersion(AppInfo::Version());
    Parser p;
    if (!p.parser.parse(own)) {
        // Refused before a window or a display is needed, so that a script
        // on a machine without one gets the same answer.
        std::fprintf(stderr, "%s\n%s\n", p.parser.errorText().toLocal8Bit().constData(),
                     TryHelp().toLocal8Bit().constData());
        return 2;
    }
    if (p.parser.isSet(p.help))
        Print(p.parser.helpText());
    else
        Print(AppInfo::Name() + QLatin1Char(' ') + AppInfo::Version() + QLatin1Char('\n'));
    return 0;
}

std::optional<QStringList> Items(const QStringList &arguments, QString *error) {
    Parser p;
    if (!p.parser.parse(arguments)) {
        if (error)
            *error = p.parser.errorText() + QLatin1Char('\n') + TryHelp();
        return std::nullopt;
    }
    QStringList items;
    for (const QString &item : p.parser.positionalArguments())
        items << QFileInfo(item).absoluteFilePath();
    return items;
}

QString NotOpenedByRunningProgram() {
    return Text("NotOpened", "The Vignora that runs already could not open every item; its "
                             "window says why.");
}

} // namespace CommandLine
