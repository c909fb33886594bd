/*
 * Holds the command table and the list of place codes against the pages that document them and the
 * sources that spell the codes out, so that a change made on one side alone fails a test. The
 * helpers read README.md, the manual page and docs/names.md from the source tree into maps keyed
 * by code, and the tests look the program's own entries up in them. The README, manual page and
 * place code tests erase what they match, so whatever is left in the map is an entry the program
 * does not have. The last test works in both directions between the list and the source files.
 */
#include "app/CommandStarters.h"
#include "app/CommandTable.h"
#include "app/VignoraApp.h"
#include "core/host/PlaceCodes.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {

// The rows of the Markdown tables of a page whose first cell matches first,
// by that cell: the cells after it.
std::map<QString, QStringList> TableRows(const QString &relative, const QRegularExpression &first) {
    QFile file(TestSupport::SourceDir() + "/" + relative);
    // A function that returns a value cannot use ASSERT, so a page that does not open is recorded
    // as a failure here and gives an empty map.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    std::map<QString, QStringList> rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (!line.startsWith('|'))
            continue;
        QStringList cells = line.split('|');
        // A line "| A | b |" splits into five parts or fewer with an empty one at either end;
        // taking size - 2 cells from index 1 drops both ends. A lone "|" leaves no cells, which
        // the isEmpty test below catches before first() is called.
        cells = cells.mid(1, cells.size() - 2);
        for (QString &cell : cells)
            cell = cell.trimmed();
        // Heading and separator rows drop out here, as their first cell does not match the
        // pattern.
        if (cells.isEmpty() || !first.match(cells.first()).hasMatch())
            continue;
        const QString id = cells.takeFirst();
        // A second row with the same code would replace the first without a trace, so it is
        // reported before the assignment.
        EXPECT_EQ(rows.count(id), 0u)
            << relative.toStdString() << " lists " << id.toStdString() << " twice";
        rows[id] = cells;
    }
    return rows;
}

// The rows whose first cell is a command code.
std::map<QString, QStringList> CommandRows(const QString &relative) {
    static const QRegularExpression code(QStringLiteral("^[A-Z]{4}$"));
    return TableRows(relative, code);
}

// The quoted parameter name a cell starts with ("NAME": ...), or "".
QString QuotedKey(const QString &cell) {
    // The hyphen is in the class because a key may hold one. Without a match captured(1) is a null
    // string, which compares equal to the empty TextKey of a command that takes no text.
    static const QRegularExpression key(QStringLiteral("^\"([A-Z-]{4})\""));
    return key.match(cell).captured(1);
}

// The pointers lead into the table that All() hands out, so they hold only as long as it gives a
// reference to a lasting table and not a copy.
std::vector<const CommandTable::Command *> FolderCommands() {
    std::vector<const CommandTable::Command *> commands;
    for (const CommandTable::Command &command : CommandTable::All())
        if (command.TakesFolder())
            commands.push_back(&command);
    return commands;
}

} // namespace

TEST(CommandTable, TheReadmeListsEveryCommandWithItsText) {
    auto rows = CommandRows("README.md");
    for (const CommandTable::Command *command : FolderCommands()) {
        SCOPED_TRACE(command->ID.toStdString());
        auto it = rows.find(command->ID);
        ASSERT_NE(it, rows.end()) << "README.md does not list the command";
        // Checked before at(1), which must not be called past the end. The code itself is no
        // longer among the cells, so at(1) is the third column of the page.
        ASSERT_GE(it->second.size(), 2);
        EXPECT_EQ(QuotedKey(it->second.at(1)), command->TextKey)
            << "README.md: " << it->second.join(" | ").toStdString();
        // Taking the matched row out leaves the rows without a command for the loop below.
        rows.erase(it);
    }
    for (const auto &[id, cells] : rows)
        ADD_FAILURE() << "README.md lists " << id.toStdString() << ", which is no command";
}

// The manual page's entries of commands (".TP", then ".B CODE"), by code: the
// text parameter each names (a further ".B KEY" line), or "".
static std::map<QString, QString> ManualPageCommands() {
    QFile file(TestSupport::SourceDir() + "/packaging/vignora.1");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    static const QRegularExpression bold(QStringLiteral("^\\.B ([A-Z-]{4})$"));
    std::map<QString, QString> entries;
    // What stands before the first ".TP" becomes an entry too, and is passed over unless its first
    // line has the form of a command code.
    for (const QString &entry : QString::fromUtf8(file.readAll()).split(".TP\n")) {
        const QStringList lines = entry.split('\n');
        const QString code = bold.match(lines.first()).captured(1);
        if (code.isEmpty())
            continue;
        QString key;
        // Keys and codes share one pattern, so the search starts after the entry's first line; the
        // first match wins and later bold words of four letters are ignored.
        for (const QString &line : lines.mid(1))
            if (const QString k = bold.match(line).captured(1); !k.isEmpty() && key.isEmpty())
                key = k;
        entries[code] = key;
    }
    return entries;
}

TEST(CommandTable, TheManualPageListsEveryCommandWithItsText) {
    auto entries = ManualPageCommands();
    for (const CommandTable::Command *command : FolderCommands()) {
        SCOPED_TRACE(command->ID.toStdString());
        auto it = entries.find(command->ID);
        ASSERT_NE(it, entries.end()) << "the manual page does not list the command";
        EXPECT_EQ(it->second, command->TextKey);
        entries.erase(it);
    }
    for (const auto &[id, key] : entries)
        ADD_FAILURE() << "the manual page lists " << id.toStdString() << ", which is no command";
}

TEST(CommandTable, TheNamesPageGivesEachCommandItsStarterAndWorker) {
    auto rows = CommandRows("docs/names.md");
    for (const CommandTable::Command *command : FolderCommands()) {
        SCOPED_TRACE(command->ID.toStdString());
        auto it = rows.find(command->ID);
        ASSERT_NE(it, rows.end()) << "docs/names.md does not list the command";
        ASSERT_GE(it->second.size(), 3);
        EXPECT_EQ(it->second.at(0), command->TextKey);
        EXPECT_EQ(it->second.at(1), "`" + command->Starter + "`");
        // The cell may go on after the first worker, hence startsWith. A folder command needs at
        // least one worker, as first() may not be called on an empty list.
        EXPECT_TRUE(it->second.at(2).startsWith("`" + command->Workers.first() + "`"))
            << it->second.at(2).toStdString();
    }
}

TEST(CommandTable, EveryRowNamesWhatTheProgramHas) {
    QStringList menuItems;
    for (const CommandTable::Command &command : CommandTable::All()) {
        SCOPED_TRACE((command.Class + "/" + command.ID).toStdString());
        EXPECT_EQ(command.ID.size(), 4);
        EXPECT_TRUE(command.Start);
        // Addresses are compared, not contents: if two rows shared a class and an ID, Find could
        // return just one of them and the other would fail here.
        EXPECT_EQ(CommandTable::Find(command.Class, command.ID), &command);
        for (const QString &worker : command.Workers)
            EXPECT_TRUE(ZuvuroInterface::WorkerAvailable(worker)) << worker.toStdString();
        // The notification the command's worker posts is one the program
        // registers with the desktop.
        if (command.TakesFolder()) {
            EXPECT_TRUE(NotificationNames().contains(command.Notification))
                << command.Notification.toStdString();
        }
        if (!command.MenuItem.isEmpty()) {
            EXPECT_EQ(CommandTable::ForMenuItem(command.MenuItem), &command);
            menuItems << command.MenuItem;
        }
    }
    // The comparison minds the order, so the two rows must also stand in the table in this order.
    EXPECT_EQ(menuItems, QStringList({"EditMakeAllHTML", "EditMakeAllHTM"}));
}

namespace {

// A cell of the names page as plain text: without the code marks.
QString Plain(QString cell) {
    return cell.remove('`');
}

// The layers' source files, relative to the source tree, but for the list of
// place codes itself.
QStringList LayerSources() {
    QStringList files;
    const QString root = TestSupport::SourceDir() + "/";
    for (const char *layer : {"framework", "core", "gallery", "plist", "persistence", "batch",
                              "widgets", "platform", "ui", "app"}) {
        QDirIterator it(root + layer, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next().mid(root.size());
    }
    // The list spells out the codes it holds; left in, it would count as a place that raises them.
    files.removeAll(QStringLiteral("core/host/PlaceCodes.cpp"));
    // A directory is read in no set order; sorting keeps the failures in the same order from run
    // to run.
    files.sort();
    return files;
}

// The place codes a source file spells out, as the alerts and guards take
// them.
QStringList CodesIn(const QString &relative) {
    QFile file(TestSupport::SourceDir() + "/" + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    // Six capitals between quotes count wherever they stand in the file, so a string of that form
    // with another purpose would be reported as an unlisted code.
    static const QRegularExpression code(QStringLiteral("\"([A-Z]{6})\""));
    QStringList codes;
    auto matches = code.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext())
        codes << matches.next().captured(1);
    codes.removeDuplicates();
    return codes;
}

} // namespace

TEST(PlaceCodes, TheNamesPageListsEveryCodeWithItsRoutineAndFiles) {
    static const QRegularExpression code(QStringLiteral("^[A-Z]{6}$"));
    auto rows = TableRows("docs/names.md", code);
    for (const PlaceCodes::Place &place : PlaceCodes::All()) {
        SCOPED_TRACE(place.Code.toStdString());
        EXPECT_TRUE(code.match(place.Code).hasMatch());
        // As with the commands, the address tells a code listed twice: Find can return one of the
        // two entries, and the other fails.
        EXPECT_EQ(PlaceCodes::Find(place.Code), &place) << "listed twice";
        auto it = rows.find(place.Code);
        ASSERT_NE(it, rows.end()) << "docs/names.md does not list the code";
        ASSERT_EQ(it->second.size(), 2);
        EXPECT_EQ(Plain(it->second.at(0)), place.Routine);
        // The page must name the files in the order of the list, separated by a comma and one
        // space.
        EXPECT_EQ(Plain(it->second.at(1)).split(", "), place.Files);
        rows.erase(it);
    }
    for (const auto &[id, cells] : rows)
        ADD_FAILURE() << "docs/names.md lists " << id.toStdString() << ", which is no place code";
}

// The list is where a code read in an alert leads: a code raised where the
// list does not say, or one it lacks, leads nowhere.
TEST(PlaceCodes, TheSourcesRaiseEachCodeWhereTheListPlacesIt) {
    std::map<QString, QStringList> raisedIn;
    for (const QString &file : LayerSources())
        for (const QString &code : CodesIn(file)) {
            // Filled while the first direction is checked, from source to list; the loop after it
            // uses the map for the other direction.
            raisedIn[code] << file;
            const PlaceCodes::Place *place = PlaceCodes::Find(code);
            if (!place)
                ADD_FAILURE() << file.toStdString() << " raises " << code.toStdString()
                              << ", which core/host/PlaceCodes.cpp does not list";
            else
                EXPECT_TRUE(place->Files.contains(file))
                    << file.toStdString() << " raises " << code.toStdString()
                    << ", which the list places in " << place->Files.join(", ").toStdString();
        }
    // A code found in no source gets an empty list from operator[], so each file the list gives
    // for it is reported.
    for (const PlaceCodes::Place &place : PlaceCodes::All())
        for (const QString &file : place.Files)
            EXPECT_TRUE(raisedIn[place.Code].contains(file))
                << file.toStdString() << " no longer raises " << place.Code.toStdString();
}
