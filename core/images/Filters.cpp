#include "core/images/Filters.h"

#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Strings.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

namespace ZuvuroFichiers {

FolderRules::KindSwitches CurrentKindSwitches() {
    using namespace ZuvuroStrings;
    FolderRules::KindSwitches k;
    k.TypeGif = TypeGif;
    k.TypeJPG = TypeJPG;
    k.TypePNG = TypePNG;
    k.TypeMooV = TypeMooV;
    k.typeMPEG = typeMPEG;
    k.typeDAVI = typeDAVI;
    k.BoolTypeSup = BoolTypeSup;
    k.TypeSup = TypeSup;
    k.ExtGif = ExtGif;
    k.ExtJPG = ExtJPG;
    k.ExtPNG = ExtPNG;
    k.ExtMOV = ExtMOV;
    k.extMPG = extMPG;
    k.extAVI = extAVI;
    k.BoolExtSup = BoolExtSup;
    k.ExtSup = ExtSup;
    return k;
}

namespace {
bool AnyTypeSwitch(const FolderRules::KindSwitches &k) {
    return k.TypeGif || k.TypeJPG || k.TypePNG || k.TypeMooV || k.typeMPEG || k.typeDAVI ||
           (k.BoolTypeSup && !k.TypeSup.isEmpty());
}
} // namespace

bool Filtrer(const Ref<FolderItem> &item) {
    const FolderItem &f = item.get();
    // Only a regular file (or a link to one) can be a picture: a FIFO named
    // pic.jpg would hold whoever opens it, a device or a link that leads
    // nowhere (or round in a loop) holds no picture.
    if (!Files::IsRegularFile(f.NativePath()))
        return false;
    // Either test accepts the file: the name is asked first, as it costs
    // nothing, and the type (which may mean reading the file's first bytes)
    // only when the name does not do.
    const FolderRules::KindSwitches k = CurrentKindSwitches();
    if (FolderRules::AcceptsFile(f.Name(), QString(), false, k))
        return true;
    return AnyTypeSwitch(k) && FolderRules::AcceptsFile(f.Name(), f.MacType(), false, k);
}

namespace {
// The type a file's first bytes would show, as its name says it: for the
// names that no switch of the preferences takes by name alone.
QString TypeTheNameSays(const QString &name) {
    static const struct {
        const char *end;
        const char *type;
    } kEnds[] = {{".jpeg", "JPEG"}, {".jpg", "JPEG"}, {".jpe", "JPEG"}, {".png", "PNGf"},
                 {".gif", "GIFf"},  {".mov", "MooV"}, {".qt", "MooV"},  {".mpeg", "MPEG"},
                 {".mpg", "MPEG"},  {".avi", "DAVI"}};
    for (const auto &e : kEnds)
        if (name.endsWith(QLatin1String(e.end), Qt::CaseInsensitive))
            return QString::fromLatin1(e.type);
    return {};
}
} // namespace

bool LeftOutForBeingEmpty(const Ref<FolderItem> &item) {
    if (!item)
        return false;
    const QString type = TypeTheNameSays(item->Name());
    if (type.isEmpty() || !Files::IsRegularFile(item->NativePath()) || item->Length() != 0)
        return false;
    return !Filtrer(item) &&
           FolderRules::AcceptsFile(item->Name(), type, false, CurrentKindSwitches());
}

QStringList EmptyPictureNames(const Ref<FolderItem> &folder) {
    QStringList names;
    if (!folder)
        return names;
    for (const QString &name : folder->EntryNames())
        if (!TypeTheNameSays(name).isEmpty() && LeftOutForBeingEmpty(folder->Child(name)))
            names << name;
    return names;
}

bool FiltrerMovie(const Ref<FolderItem> &item) {
    using namespace ZuvuroStrings;
    if (!(TypeMooV || typeMPEG || typeDAVI || ExtMOV || extMPG || extAVI))
        return false;
    const FolderItem &f = item.get();
    const FolderRules::KindSwitches k = CurrentKindSwitches();
    if (FolderRules::IsMovie(f.Name(), QString(), k))
        return true;
    return (TypeMooV || typeMPEG || typeDAVI) && FolderRules::IsMovie(f.Name(), f.MacType(), k);
}

namespace {

// Until a folder's settings are read (a folder handed to the program at
// start is listed first), the names are still empty; an empty name stands
// for the one the settings give by default, as an empty one read from a set
// does.
QString OwnFolderName(const QString &value, const char *setting) {
    if (!value.isEmpty())
        return value;
    const SettingsRegistry::Row *row = SettingsRegistry::Find(setting);
    if (!row)
        return value;
    const SettingsRegistry::Value byDefault = SettingsRegistry::DefaultOf(*row);
    return std::holds_alternative<QString>(byDefault) ? std::get<QString>(byDefault) : value;
}

} // namespace

bool FilterFolder(const Ref<FolderItem> &item) {
    const FolderItem &f = item.get();
    return FolderRules::ListsFolder(
        f.Name(), f.Directory(),
        {OwnFolderName(ZuvuroStrings::minidir, "ZuvuroStrings.minidir"),
         OwnFolderName(ZuvuroStrings::htmldir, "ZuvuroStrings.htmldir"),
         OwnFolderName(OriginalsFolderName, "ZuvuroFichiers.OriginalsFolderName"),
         OwnFolderName(FilesFolderName, "ZuvuroFichiers.FilesFolderName"),
         OwnFolderName(SkippedFolderName, "ZuvuroFichiers.SkippedFolderName")});
}

bool CheckLength(const Ref<FolderItem> &folder) {
    // The commands check this before they start, while the event loop waits:
    // the names are measured first, and only a name too long is looked at
    // on the disk.
    const int maxChars = int(Text::Val(ZuvuroStrings::MaxFileName()));
    const QString base = folder->NativePath() + QLatin1Char('/');
    for (const QString &name : folder->EntryNames()) {
        if (!FolderRules::NameTooLongForThumb(name, ZuvuroStrings::small, maxChars))
            continue;
        if (Filtrer(MakeRef<FolderItem>(base + name)))
            return true;
        Yield();
    }
    return false;
}

} // namespace ZuvuroFichiers
