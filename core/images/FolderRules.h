#pragma once
#include <QString>
#include <QStringList>

// The rules behind the folder tools, written on plain texts so that they hold
// the same for every caller and can be checked without touching the disk.
namespace FolderRules {

// What a folder setting names, relative to the base folder it is resolved
// against.
enum class SettingForm {
    Base,     // ":" alone: the base folder itself
    Child,    // one file name: the entry of that name inside the base
    Absolute, // starts with "/": the item at that absolute path
    Nothing   // a legacy colon path, or a text that is no single name
};

SettingForm ClassifySetting(const QString &setting);

// Byte length of a name as the file system stores it.
int NameBytes(const QString &name);

// True when a picture name with the thumbnail affix would exceed the
// program's character limit or the file system's byte limit.
bool NameTooLongForThumb(const QString &name, const QString &affix, int maxChars);

// The file-kind switches of the preferences, as the filters read them.
struct KindSwitches {
    bool TypeGif = false, TypeJPG = false, TypePNG = false;
    bool TypeMooV = false, typeMPEG = false, typeDAVI = false;
    bool BoolTypeSup = false;
    QString TypeSup;
    bool ExtGif = false, ExtJPG = false, ExtPNG = false;
    bool ExtMOV = false, extMPG = false, extAVI = false;
    bool BoolExtSup = false;
    QString ExtSup;
};

// A picture or movie the program handles, by its type code or the end of its
// name; folders never are.
bool AcceptsFile(const QString &name, const QString &macType, bool isDirectory,
                 const KindSwitches &k);
// A movie, by its type code or the end of its name (no extra type or
// extension counts).
bool IsMovie(const QString &name, const QString &macType, const KindSwitches &k);

// The folder browser lists a sub-folder unless it is hidden, not a folder, or
// one of the program's own folders (names compared without regard to case).
bool ListsFolder(const QString &name, bool isDirectory, const QStringList &ownFolderNames);

// One line of the descriptions file: a description can hold line breaks
// (typed or pasted), which would shift every later line, so they become
// blanks.
QString DescriptionLine(const QString &description);

} // namespace FolderRules
