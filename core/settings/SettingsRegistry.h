#pragma once
#include "framework/core/Notices.h"
#include "framework/graphics/Color.h"

#include <QAnyStringView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// One row per setting of the settings model: its name, the global that holds
// it, its defaults and where each stored file keeps it. The preferences
// file, the previous version's preferences, settings sets, documents and the
// two defaults routines all walk these rows, so a setting is described once.
//
// The globals stay the settings' home: the program reads them directly, and
// an assignment made straight to a global tells nobody. A window that edits a
// setting assigns it here instead, which raises Changed(name) once for every
// real change; the settings drawer, the HTML preview and the viewer listen:
//
//   const Row &size = SettingsRegistry::Named("ZuvuroStrings.Taille");
//   SettingsRegistry::Assign(size, 250); // Changed("ZuvuroStrings.Taille")
//   subscription_ = SettingsRegistry::Listen([this](const QString &name) {...});
//
// Everything here runs on the GUI thread (the program's threads are fibers
// on it), so nothing is locked.
namespace SettingsRegistry {

enum class Type { Boolean, Integer, Text, Colour };
using Value = std::variant<bool, int, QString, Color>;
using Variable = std::variant<bool *, int *, QString *, Color *>;

// Which of the two defaults routines assigns a setting.
enum class Defaults {
    None,        // neither: the setting keeps what it holds
    Preferences, // ZuvuroFichiers::PrefsParDefaut
    Gallery,     // ZuvuroFichiers::SettingsParDefaut
};

// A text resource of a settings set (also inside documents): id and name.
struct SetResource {
    int id = -1;
    const char *name = nullptr;
};

// Where a document keeps a setting of its own, as a "#STR" resource; the
// gallery settings travel in the document's settings set instead.
enum class DocumentPlace {
    None,
    Head,      // before the picture list
    BeforeSet, // after the pictures, before the settings set
    AfterSet,  // after the settings set
};

// Resource type of the previous version's preferences file.
enum class PreviousType { None, Window /* "#WIN" */, Strings /* "#STR" */ };

struct Row {
    QString name; // "ZuvuroStrings.Taille": the module and the global's name
    Variable variable;

    Defaults defaults = Defaults::None;
    Value defaultValue;                   // unless computed
    Value (*computedDefault)() = nullptr; // looked up when assigned: a text of the
                                          // current language, the screen, the user

    // The preferences file: the root dictionary's key, and the value a file
    // that lacks the key gives (the reader adds it so).
    const char *preferencesKey = nullptr;
    Value ifMissing;
    // The previous version's preferences file.
    PreviousType previousType = PreviousType::None;
    int previousId = -1;

    // The settings set: one resource, or red, green and blue for a colour.
    SetResource set[3];
    const char *emptyReadsAs = nullptr; // a text resource read empty takes this

    DocumentPlace documentPlace = DocumentPlace::None;
    int documentId = -1;
    const char *documentName = nullptr;

    // The numbers the windows offer for it (a pop-up's rows, a field's
    // limits), which every worker can use: a number read from a file is held
    // within them. For a text setting, the number the text holds.
    struct Bounds {
        int lowest;
        int highest;
    };
    std::optional<Bounds> bounds;

    // Files carry it but readers never take it back (the version: a file
    // says which version wrote it; the program's own stays).
    bool writtenOnly = false;

    Type type() const { return Type(variable.index()); }
    bool InPreferences() const { return preferencesKey != nullptr; }
    bool InSet() const { return set[0].name != nullptr; }
};

// Every row: the preferences in the order of the preferences file, then the
// gallery settings in the order of the settings set, then the rest.
const std::vector<Row> &Rows();
// The row of a setting's name ("ZuvuroHTML.ColorLink"); nullptr when none.
const Row *Find(QAnyStringView name);
// The row of a name the code knows to be a setting's: a name that no row has
// (misspelt) throws NilObjectException naming it, at its first use.
const Row &Named(QAnyStringView name);

// The global's value now.
Value Current(const Row &row);
// The setting's default (computed ones looked up now); the type's empty value
// for a setting that no defaults routine assigns.
Value DefaultOf(const Row &row);

// Stores value into the row's global, converted to the global's type as the
// stored forms convert (a number or Boolean by its value, a text by the number
// at its start, "1" alone being true; a colour by its &hRRGGBB number). After
// the store, raises Changed(row.name) when the global's value changed.
// Answers whether it changed.
bool Assign(const Row &row, const Value &value);
// The same, telling nobody. The file readers and the defaults routines assign
// this way: they change most settings at once, and the operation that reads
// (a folder opened, a document read, the previous version's preferences, a
// settings set chosen, File > New) ends with one AnnounceReload instead of a
// notification per setting.
bool AssignQuietly(const Row &row, const Value &value);
// Raises Changed(row.name) with no change made: a window that wants the
// others to show a setting again (a colour chooser confirmed on the stored
// colour, or cancelled: the preview shows the colour the settings hold).
void Retell(const Row &row);
// Every setting of the group takes its default, quietly.
void AssignDefaults(Defaults group);

// The value a file gave (a document, a settings set, the preferences, the
// previous version's preferences), stored quietly: a number beyond the row's
// bounds is brought to the nearer one first, and the log names it once. The
// setting is then known as the file's until the user sets it in this program
// (Assign), the defaults replace it, or the user accepts it (Accept): the
// places the program writes into may come from a file someone else made.
bool AssignFromFile(const Row &row, const Value &value);
// value held within the row's bounds (unchanged when it has none).
Value Bounded(const Row &row, const Value &value);

enum class Origin { Program, File };
Origin OriginOf(const Row &row);
// The user accepted the file's value: it is the program's from now on.
void Accept(const Row &row);

// The text form of documents, settings sets and the previous version's
// preferences: numbers in decimal, "1" and "0"; assigning such a text gives
// the value back.
QString StoredText(const Value &value);

// --- Listening -------------------------------------------------------------

// The name Changed carries for a reload: any setting, the source folder and
// the picture list may have changed, and every window shows the model again
// (the drawer refills, the preview is rebuilt, the viewer refits). No
// setting has this name.
inline constexpr char Reloaded[] = "SettingsRegistry.Reloaded";
// Tells every listener that the settings were read afresh: Changed(Reloaded),
// once, delivered like any change.
void AnnounceReload();

// Called with the name of the setting that changed, after the change.
using Listener = std::function<void(const QString &name)>;

// Keeps a listener subscribed while it lives (framework/core/Notices.h).
using Subscription = Notices::Subscription;

// Subscribes a listener to every change made through Assign, and to every
// AnnounceReload, told as Notices::Board tells: in the order listeners
// subscribed, a change made by a listener told once the one under way has
// reached every listener, and a listener that throws ending the telling
// with the exception reaching the code that assigned.
[[nodiscard]] Subscription Listen(Listener listener);

} // namespace SettingsRegistry
