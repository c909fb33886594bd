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

void Print(const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

std::optional<int> AnswerWithoutWindows(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    {
        // The catalogue is not read yet: whether either is asked needs no text.
        QCommandLineParser probe;
        const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
        const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
        probe.addOption(help);
        probe.addOption(version);
        probe.parse(arguments); // the application object's options are not known here
        if (!probe.isSet(help) && !probe.isSet(version))
            return std::nullopt;
    }
    // Without a display: the texts come from the catalogue beside the program.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(AppInfo::Name());
    QCoreApplication::setApplicationVersion(AppInfo::Version());
    Parser p;
    p.parser.parse(QCoreApplication::arguments());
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
            *error = p.parser.errorText() + QLatin1Char('\n') +
                     Text("TryHelp", "Try \"vignora --help\" for the options.");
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
