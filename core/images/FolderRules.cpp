/*
 * Judges names, type codes and settings as plain text, keeping no state between calls. The file
 * tests combine switches with "or": one switched-on kind that matches by type or by name is
 * enough. A caller can therefore pass an empty type to ask by name alone, and ask again with the
 * real type only when that fails.
 */
#include "core/images/FolderRules.h"

#include "framework/core/Strings.h"
#include "framework/files/FileNames.h"

namespace FolderRules {

// The order matters: ":" alone has to be caught before the test for any colon, and "/a:b" is
// Absolute because the slash is tested before the colon.
SettingForm ClassifySetting(const QString &setting) {
    if (setting == QLatin1String(":"))
        return SettingForm::Base;
    if (setting.startsWith(QLatin1Char('/')))
        return SettingForm::Absolute;
    // Settings of older versions held colon-separated paths of a disk that
    // is not here; guessing a folder from them could write into the wrong
    // place, so they name nothing.
    if (setting.contains(QLatin1Char(':')))
        return SettingForm::Nothing;
    if (!Files::IsOneComponent(setting))
        return SettingForm::Nothing;
    return SettingForm::Child;
}

int NameBytes(const QString &name) {
    return int(name.toUtf8().size());
}

bool NameTooLongForThumb(const QString &name, const QString &affix, int maxChars) {
    // length() counts UTF-16 units, so a character outside the basic plane counts as two. A name
    // that reaches maxChars exactly still fits. The byte test is needed as well: 130 letters "é"
    // are 130 characters but 260 bytes.
    if (name.length() + affix.length() > maxChars)
        return true;
    return NameBytes(name) + NameBytes(affix) > Files::MaxNameBytes;
}

namespace {

bool EndsWith(const QString &name, const QString &end) {
    return Text::Equals(Text::Right(name, int(end.length())), end);
}

} // namespace

bool AcceptsFile(const QString &name, const QString &macType, bool isDirectory,
                 const KindSwitches &k) {
    if (isDirectory)
        return false;
    if ((k.TypeGif && Text::Equals(macType, "GIFf")) ||
        (k.TypeJPG && Text::Equals(macType, "JPEG")) ||
        (k.TypePNG && Text::Equals(macType, "PNGf")) ||
        (k.TypeMooV && Text::Equals(macType, "MooV")) ||
        (k.typeMPEG && Text::Equals(macType, "MPEG")) ||
        (k.typeDAVI && Text::Equals(macType, "DAVI")))
        return true;
    // Without the isEmpty test, an empty TypeSup would equal the empty type of a caller asking by
    // name alone, and every file would pass.
    if (k.BoolTypeSup && !k.TypeSup.isEmpty() && Text::Equals(macType, k.TypeSup))
        return true;
    if ((k.ExtGif && EndsWith(name, ".gif")) || (k.ExtJPG && EndsWith(name, ".jpg")) ||
        (k.ExtPNG && EndsWith(name, ".png")) || (k.ExtMOV && EndsWith(name, ".mov")) ||
        (k.extMPG && EndsWith(name, ".mpg")) || (k.extAVI && EndsWith(name, ".avi")))
        return true;
    // An empty ExtSup would match the end of every name, hence the same guard.
    return k.BoolExtSup && !k.ExtSup.isEmpty() && EndsWith(name, k.ExtSup);
}

bool IsMovie(const QString &name, const QString &macType, const KindSwitches &k) {
    return (k.TypeMooV && Text::Equals(macType, "MooV")) ||
           (k.typeMPEG && Text::Equals(macType, "MPEG")) ||
           (k.typeDAVI && Text::Equals(macType, "DAVI")) || (k.ExtMOV && EndsWith(name, ".mov")) ||
           (k.extMPG && EndsWith(name, ".mpg")) || (k.extAVI && EndsWith(name, ".avi"));
}

bool ListsFolder(const QString &name, bool isDirectory, const QStringList &ownFolderNames) {
    if (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('<')))
        return false;
    if (!isDirectory)
        return false;
    for (const QString &own : ownFolderNames)
        if (Text::Equals(name, own))
            return false;
    return true;
}

// Each break gives one blank, so "a\r\nb" becomes "a b", while "a\n\nb" keeps two blanks between
// its letters. The result is never longer than the description, which is why its size is enough to
// reserve.
QString DescriptionLine(const QString &description) {
    QString line;
    line.reserve(description.size());
    for (qsizetype i = 0; i < description.size(); ++i) {
        const QChar c = description.at(i);
        const char16_t u = c.unicode();
        const bool lineBreak = u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 ||
                               u == 0x2028 || u == 0x2029;
        if (!lineBreak) {
            line.append(c);
            continue;
        }
        // A Windows line end is one break, not two.
        if (u == u'\r' && i + 1 < description.size() && description.at(i + 1) == u'\n')
            ++i;
        line.append(QLatin1Char(' '));
    }
    return line;
}

} // namespace FolderRules
