#include "core/images/OutputFolders.h"

#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/FolderOpening.h"
#include "core/images/FolderRules.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderAnchor.h"
#include "framework/files/FolderItem.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ZuvuroFichiers {

namespace {

using SettingNames = std::vector<const char *>;

// Every setting that places something the commands write.
const SettingNames kFolderSettings = {
    "ZuvuroFichiers.IndexFolder",
    "ZuvuroStrings.htmldir",
    "ZuvuroStrings.minidir",
    "ZuvuroFichiers.FilesFolderName",
    "ZuvuroFichiers.OriginalsFolderName",
    "ZuvuroFichiers.SkippedFolderName",
    "ZuvuroFichiers.MovieDir",
};
// Where a save in the browser window puts the original it replaces.
const SettingNames kBackupSettings = {"ZuvuroFichiers.OriginalsFolderName"};
// Where the browser window moves a picture the user leaves out.
const SettingNames kSkippedSettings = {"ZuvuroFichiers.SkippedFolderName"};

// What a command uses: its folders, and for the commands on the whole
// folder the descriptions file and (make pages) the index page; the places
// apart it keeps pictures in.
struct Uses {
    const SettingNames &folders;
    bool descriptions = false;
    bool pages = false;
    bool backups = false;
    bool skipped = false;
};

// A folder where the program keeps pictures of the folder by their own
// names, as the Folders page of the settings calls it.
struct KeptPlace {
    const char *setting;
    const char *labelKey;
    const char *label;
};
const KeptPlace kOriginalsPlace = {"ZuvuroFichiers.OriginalsFolderName",
                                   "ZuvuroInterface.TextBackupFolder", "Backup"};
const KeptPlace kSkippedPlace = {"ZuvuroFichiers.SkippedFolderName",
                                 "ZuvuroInterface.TextSkippedFolder", "Skipped Images"};

// The folders of what make pages writes beside the pictures. ":" names the
// picture folder for what it is, and the writers and the folder reader then
// tell those files from the pictures; reached by another name (its path, a
// link to it), the picture folder would take them for pictures of its own.
const KeptPlace kWrittenPlaces[] = {
    {"ZuvuroStrings.minidir", "ZuvuroStrings.StaticSettingsThumbnails", "Thumbnails"},
    {"ZuvuroStrings.htmldir", "ZuvuroStrings.subdir", "Html files"},
    {"ZuvuroFichiers.FilesFolderName", "ZuvuroInterface.TextPictsFolder", "Pictures"},
};

bool Present(const QString &path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString Joined(const QString &folder, const QString &rest) {
    return rest.isEmpty() ? folder : folder + QStringLiteral("/") + rest;
}

QString Resolved(const QString &path, int depth = 0) {
    QString existing = QDir::cleanPath(QDir(QStringLiteral("/")).absoluteFilePath(path));
    QString rest;
    while (!existing.isEmpty() && existing != QLatin1String("/") && !Present(existing)) {
        const int cut = int(existing.lastIndexOf(QLatin1Char('/')));
        rest = Joined(existing.mid(cut + 1), rest);
        existing = cut <= 0 ? QStringLiteral("/") : existing.left(cut);
    }
    const QFileInfo info(existing);
    QString real = info.canonicalFilePath();
    // A link that leads to nothing yet: what is made there lands at its end.
    if (real.isEmpty() && info.isSymLink() && depth < 32)
        return Resolved(Joined(info.symLinkTarget(), rest), depth + 1);
    if (real.isEmpty())
        real = existing;
    return QDir::cleanPath(Joined(real, rest));
}

bool Under(const QString &path, const QString &folder) {
    return path == folder ||
           path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

// Within folder by its path alone, nothing resolved.
bool InsideByPath(const QString &path, const QString &folder) {
    return Under(QDir::cleanPath(path), QDir::cleanPath(folder));
}

bool ThroughParent(const QString &setting) {
    return setting.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

QString NameOf(const SettingsRegistry::Row &row) {
    return row.set[0].name ? QString::fromLatin1(row.set[0].name)
                           : row.name.section(QLatin1Char('.'), 1);
}

QString SettingValue(const char *name, const SettingsRegistry::Row **found = nullptr) {
    const SettingsRegistry::Row *row = SettingsRegistry::Find(QString::fromLatin1(name));
    if (found)
        *found = row;
    return row ? std::get<QString>(SettingsRegistry::Current(*row)) : QString();
}

// The questions answered yes in this run: the same document read again
// does not ask again (by the lines shown), and the writers find the places
// they may use (resolved).
QSet<QString> &Accepted() {
    static QSet<QString> accepted;
    return accepted;
}
QStringList &AcceptedPlaces() {
    static QStringList places;
    return places;
}

// The system's words for why nothing can be made in path (the folder, or
// the nearest folder above it that exists); empty when something can.
QString WhyUnwritable(const QString &path) {
    QString existing = QDir::cleanPath(path);
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).path();
    if (::access(QFile::encodeName(existing).constData(), W_OK | X_OK) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString Catalogue(const char *key, const char *text) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(text));
}

void Refuse(const QString &text, const QString &code) {
    ZuvuroErreurs::Message(AlertLevel::Stop, text, code);
}

QString LabelOf(const KeptPlace &place) {
    return Catalogue(place.labelKey, place.label);
}

// See BackupPlaceRefusal.
QString WhyNotApart(const KeptPlace &place, const KeptPlace &other, const Ref<FolderItem> &base) {
    const QString setting = SettingValue(place.setting);
    const Ref<FolderItem> folder = CalculerDossierSpecial(setting, base);
    if (!folder)
        return ZuvuroErreurs::ErreurPlaceNamesNoFolder().arg(Files::PrintableName(setting),
                                                             LabelOf(place));
    const QString path = folder->NativePath();
    const QString where = Resolved(path);
    const QString home = Resolved(base->NativePath());
    QString cause;
    if (where == home) {
        cause = ZuvuroErreurs::ErreurCauseIsPictureFolder().arg(base->NativePath());
    } else if (InsideByPath(path, base->NativePath()) && Under(where, home) &&
               where != QDir::cleanPath(home + QLatin1Char('/') +
                                        QDir(base->NativePath()).relativeFilePath(path))) {
        // A link on the way leads it onto another folder of the picture
        // folder, whose pictures it would land on.
        cause = ZuvuroErreurs::ErreurCauseLeadsIntoFolder().arg(where);
    } else if (const Ref<FolderItem> shared =
                   CalculerDossierSpecial(SettingValue(other.setting), base);
               shared && Resolved(shared->NativePath()) == where) {
        cause = ZuvuroErreurs::ErreurCauseSharedFolder().arg(LabelOf(other));
    }
    return cause.isEmpty() ? QString()
                           : ZuvuroErreurs::ErreurPlaceNotApart().arg(path, LabelOf(place), cause);
}

// Why place, one of kWrittenPlaces, is the picture folder by another name
// than ":"; empty when it is not.
QString WhyPictureFolderByAnotherName(const KeptPlace &place, const Ref<FolderItem> &base) {
    const QString setting = SettingValue(place.setting);
    if (setting == QLatin1String(":"))
        return {};
    const Ref<FolderItem> folder = CalculerDossierSpecial(setting, base);
    if (!folder || Resolved(folder->NativePath()) != Resolved(base->NativePath()))
        return {};
    return ZuvuroErreurs::ErreurPlaceNotApart().arg(
        folder->NativePath(), LabelOf(place),
        ZuvuroErreurs::ErreurCauseIsPictureFolderByAnotherName().arg(base->NativePath()));
}

} // namespace

bool IsPageName(const QString &name) {
    if (!Files::IsOneComponent(name) || name.startsWith(QLatin1Char('.')) ||
        Files::HasControlCharacter(name))
        return false;
    for (const char *end : {".html", ".htm", ".php", ".asp"}) {
        const QString e = QString::fromLatin1(end);
        if (name.size() > e.size() && name.endsWith(e, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString ResolvedPlace(const QString &path) {
    return Resolved(path);
}

bool IsWithin(const QString &path, const QString &folder) {
    return Under(Resolved(path), Resolved(folder));
}

bool LeadsOutside(const QString &path, const QString &folder) {
    return InsideByPath(path, folder) && !IsWithin(path, folder);
}

bool InHiddenHomeFolder(const QString &path) {
    const QString home = Resolved(QDir::homePath());
    const QString p = Resolved(path);
    if (home == QLatin1String("/") || !p.startsWith(home + QLatin1Char('/')))
        return false;
    return p.mid(home.size() + 1).startsWith(QLatin1Char('.'));
}

bool PlaceConfirmed(const QString &path, const Ref<FolderItem> &base) {
    if (!base || !LeadsOutside(path, base->NativePath()))
        return true;
    const QString real = Resolved(path);
    for (const QString &place : AcceptedPlaces())
        if (Under(real, place))
            return true;
    return false;
}

Ref<FolderItem> FolderToUse(const QString &setting, const Ref<FolderItem> &base) {
    Ref<FolderItem> folder = CalculerDossierSpecial(setting, base);
    if (folder && !PlaceConfirmed(folder->NativePath(), base))
        throw PlaceRefusedException(ZuvuroErreurs::ErreurLinkLeadsOutside().arg(
            folder->NativePath(), Resolved(folder->NativePath()), base->NativePath()));
    return folder;
}

void HoldRunPlaces(const Files::FolderIdentity &run, const Ref<FolderItem> &base) {
    const std::shared_ptr<Files::RunPlaces> &places = run.Places();
    if (!places || !base)
        return;
    for (const char *name : kFolderSettings) {
        const Ref<FolderItem> folder = CalculerDossierSpecial(SettingValue(name), base);
        if (!folder)
            continue;
        const QString path = folder->NativePath();
        places->HoldFolder(path, Resolved(path), !PlaceConfirmed(path, base));
    }
    if (const Ref<FolderItem> file = base->Child(kDescriptionsFileName)) {
        const QString path = file->NativePath();
        places->HoldFile(path, Resolved(path), !PlaceConfirmed(path, base));
    }
}

QString LinkInTheWayText(const QString &path) {
    const QString target = QFileInfo(path).symLinkTarget();
    return ZuvuroErreurs::ErreurLinkInTheWay().arg(path,
                                                   target.isEmpty() ? Resolved(path) : target);
}

namespace {

// A place outside the picture folder that a command would use.
struct Outside {
    QString line;  // as the question shows it
    QString place; // where it leads, resolved
    bool link;     // a link of the picture folder leads there
};

void AddIfLedOutside(std::vector<Outside> &out, const QString &name, const QString &path,
                     const QString &base) {
    if (LeadsOutside(path, base))
        out.push_back(
            {name + QStringLiteral(": ") + path + QStringLiteral(" \u2192 ") + Resolved(path),
             Resolved(path), true});
}

// The places outside base that the command would use and that must be
// asked about: what a file's absolute setting puts outside (or reaches
// through ".."), and whatever lies in base by its path but a link leads out,
// whoever chose the setting.
std::vector<Outside> OutsidePlaces(const Ref<FolderItem> &base, bool onlyFromFiles,
                                   const Uses &uses) {
    std::vector<Outside> out;
    const QString basePath = base->NativePath();
    for (const char *name : uses.folders) {
        const SettingsRegistry::Row *row = nullptr;
        const QString setting = SettingValue(name, &row);
        if (!row)
            continue;
        const Ref<FolderItem> folder = CalculerDossierSpecial(setting, base);
        if (folder && !ThroughParent(setting) && InsideByPath(folder->NativePath(), basePath)) {
            AddIfLedOutside(out, NameOf(*row), folder->NativePath(), basePath);
            continue;
        }
        if (FolderRules::ClassifySetting(setting) != FolderRules::SettingForm::Absolute)
            continue;
        if (onlyFromFiles && SettingsRegistry::OriginOf(*row) != SettingsRegistry::Origin::File)
            continue;
        if (!IsWithin(setting, basePath) || ThroughParent(setting))
            out.push_back(
                {NameOf(*row) + QStringLiteral(": ") + setting, Resolved(setting), false});
    }
    if (uses.descriptions)
        if (const Ref<FolderItem> file = base->Child(kDescriptionsFileName))
            AddIfLedOutside(out, kDescriptionsFileName, file->NativePath(), basePath);
    return out;
}

QString OutsideExplanation(const Ref<FolderItem> &base, const std::vector<Outside> &asked) {
    QStringList fromFiles, links;
    for (const Outside &o : asked)
        (o.link ? links : fromFiles) << o.line;
    QStringList parts;
    if (!fromFiles.isEmpty())
        parts << ZuvuroErreurs::ErreurOutsideFoldersExplanation().arg(base->NativePath())
              << fromFiles;
    if (!links.isEmpty())
        parts << ZuvuroErreurs::ErreurLinksOutsideExplanation().arg(base->NativePath()) << links;
    return parts.join(QLatin1Char('\n'));
}

// Hidden folders of the home are no place for pages and pictures, whoever
// chose them: they hold keys, settings and the desktop's own files.
bool RefusedAsHidden(const Ref<FolderItem> &base, const QString &code, const Uses &uses) {
    for (const char *name : uses.folders) {
        const Ref<FolderItem> folder = CalculerDossierSpecial(SettingValue(name), base);
        if (!folder || IsWithin(folder->NativePath(), base->NativePath()))
            continue;
        if (InHiddenHomeFolder(folder->NativePath())) {
            Refuse(ZuvuroErreurs::ErreurHiddenFolder().arg(folder->NativePath()), code);
            return true;
        }
    }
    return false;
}

// Names that become file names: no control character in any of them, and
// the index page's a page name.
bool RefusedForNames(const QString &code, const Uses &uses) {
    QStringList names;
    for (const char *name : uses.folders)
        names << SettingValue(name);
    if (uses.pages)
        names << IndexName;
    // The slideshow link's text begins the name of every slideshow page.
    if (uses.pages && ZuvuroStrings::MakeSlideshow)
        names << ZuvuroStrings::StringSlideshow;
    for (const QString &name : names)
        if (Files::HasControlCharacter(name)) {
            Refuse(ZuvuroErreurs::ErreurControlCharacters().arg(Files::PrintableName(name)), code);
            return true;
        }
    if (uses.pages && !IsPageName(IndexName)) {
        Refuse(ZuvuroErreurs::ErreurNotPageName().arg(IndexName), code);
        return true;
    }
    return false;
}

// A folder the command uses that a link loop stands in the way of can be
// neither made nor reached: said with its cause before any step writes,
// rather than each writer failing on it without a word of why.
bool RefusedForLinkLoop(const Ref<FolderItem> &base, const QString &code, const Uses &uses) {
    for (const char *name : uses.folders) {
        const Ref<FolderItem> folder = CalculerDossierSpecial(SettingValue(name), base);
        if (!folder)
            continue;
        const QString path = folder->NativePath();
        const FolderCheck check = CheckSourceFolder(path);
        if (check.Problem == FolderProblem::LinkLoop) {
            Refuse(ZuvuroErreurs::ErreurFolderNotUsable().arg(PathForDisplay(path),
                                                              FolderProblemCause(path, check)),
                   code);
            return true;
        }
    }
    return false;
}

// What lies outside is used once the user accepts it; a script's command,
// with nobody to accept, does nothing.
bool RefusedAsOutside(const Ref<FolderItem> &base, const QString &code, const Uses &uses) {
    std::vector<Outside> asked;
    for (const Outside &o : OutsidePlaces(base, true, uses))
        if (!Accepted().contains(o.line))
            asked.push_back(o);
    if (asked.empty())
        return false;
    const QString explanation = OutsideExplanation(base, asked);
    if (!ZuvuroInterface::SomebodyToAsk()) {
        QStringList lines;
        for (const Outside &o : asked)
            lines << o.line;
        Refuse(ZuvuroErreurs::ErreurOutsideUnconfirmed().arg(base->NativePath()) +
                   QStringLiteral("\n") + lines.join(QLatin1Char('\n')),
               code);
        return true;
    }
    // In the log too, as the alerts are, for runs with nobody at the screen.
    qInfo().noquote() << "Vignora: question:"
                      << ZuvuroErreurs::ErreurOutsideFolders() + QStringLiteral(" ") +
                             QString(explanation).replace(QLatin1Char('\n'), QStringLiteral(" / "));
    const int answer =
        ZuvuroInterface::AskUser(ZuvuroErreurs::ErreurOutsideFolders(), explanation,
                                 Catalogue("ZuvuroErreurs.UseTheseFolders", "Use These Folders"),
                                 QString(), Catalogue("ZuvuroInterface.CaptionCancel", "Cancel"));
    if (answer != 1)
        return true;
    for (const Outside &o : asked) {
        Accepted().insert(o.line);
        AcceptedPlaces() << o.place;
    }
    return false;
}

// A folder that takes nothing (read-only, not the user's) is said once,
// with the system's words, before any step writes or announces anything.
bool RefusedAsUnwritable(const Ref<FolderItem> &base, const QString &code, const Uses &uses) {
    QStringList places{base->NativePath()};
    for (const char *name : uses.folders) {
        const Ref<FolderItem> folder = CalculerDossierSpecial(SettingValue(name), base);
        if (folder && IsWithin(folder->NativePath(), base->NativePath()))
            places << folder->NativePath();
    }
    for (const QString &place : places)
        if (const QString why = WhyUnwritable(place); !why.isEmpty()) {
            Refuse(ZuvuroErreurs::ErreurFolderNotWritable().arg(place, why), code);
            return true;
        }
    return false;
}

// The index page is never written through a link, nor in its place; it
// replaces only a page of ours, in the picture folder as anywhere else.
bool RefusedForIndexPage(const Ref<FolderItem> &base, const QString &code) {
    const Ref<FolderItem> index = CalculerDossierSpecial(ZuvuroFichiers::IndexFolder, base);
    const Ref<FolderItem> page = index ? index->Child(IndexName) : Ref<FolderItem>();
    if (!page)
        return false;
    if (page->IsLink()) {
        Refuse(LinkInTheWayText(page->NativePath()), code);
        return true;
    }
    if (page->Exists() && !IsOwnPage(page->NativePath())) {
        Refuse(ZuvuroErreurs::ErreurNotOurFile().arg(page->NativePath()), code);
        return true;
    }
    return false;
}

// The folders the command keeps pictures in by their names are places
// apart.
bool RefusedAsNotApart(const Ref<FolderItem> &base, const QString &code, const Uses &uses) {
    QString why;
    if (uses.backups)
        why = WhyNotApart(kOriginalsPlace, kSkippedPlace, base);
    if (why.isEmpty() && uses.skipped)
        why = WhyNotApart(kSkippedPlace, kOriginalsPlace, base);
    if (why.isEmpty())
        return false;
    Refuse(why, code);
    return true;
}

// A command that writes beside the pictures: none of those folders is the
// picture folder by another name than ":".
bool RefusedAsPictureFolder(const Ref<FolderItem> &base, const QString &code, const Uses &uses) {
    if (&uses.folders != &kFolderSettings)
        return false;
    for (const KeptPlace &place : kWrittenPlaces)
        if (const QString why = WhyPictureFolderByAnotherName(place, base); !why.isEmpty()) {
            Refuse(why, code);
            return true;
        }
    return false;
}

bool FoldersAllowed(const Ref<FolderItem> &base, const QString &code, const Uses &uses) {
    if (!base)
        return true; // the command's own check names the missing folder
    return !RefusedAsHidden(base, code, uses) && !RefusedForNames(code, uses) &&
           !RefusedForLinkLoop(base, code, uses) && !RefusedAsNotApart(base, code, uses) &&
           !RefusedAsPictureFolder(base, code, uses) && !RefusedAsOutside(base, code, uses) &&
           !RefusedAsUnwritable(base, code, uses) &&
           !(uses.pages && RefusedForIndexPage(base, code));
}

} // namespace

QStringList FoldersOutside(const Ref<FolderItem> &base, bool onlyFromFiles) {
    QStringList lines;
    if (base)
        for (const Outside &o : OutsidePlaces(base, onlyFromFiles, {kFolderSettings}))
            lines << o.line;
    return lines;
}

bool OutputFoldersAllowed(const Ref<FolderItem> &base, const QString &code, bool writesPages,
                          bool keepsBackups) {
    return FoldersAllowed(base, code,
                          {.folders = kFolderSettings,
                           .descriptions = true,
                           .pages = writesPages,
                           .backups = keepsBackups});
}

bool BackupFolderAllowed(const Ref<FolderItem> &base, const QString &code) {
    return FoldersAllowed(base, code, {.folders = kBackupSettings, .backups = true});
}

bool SkippedFolderAllowed(const Ref<FolderItem> &base, const QString &code) {
    return FoldersAllowed(base, code, {.folders = kSkippedSettings, .skipped = true});
}

QString BackupPlaceRefusal(const Ref<FolderItem> &base) {
    return base ? WhyNotApart(kOriginalsPlace, kSkippedPlace, base) : QString();
}

QString SkippedPlaceRefusal(const Ref<FolderItem> &base) {
    return base ? WhyNotApart(kSkippedPlace, kOriginalsPlace, base) : QString();
}

Ref<FolderItem> OriginalsFolderToUse(const Ref<FolderItem> &base) {
    if (const QString why = BackupPlaceRefusal(base); !why.isEmpty())
        throw PlaceRefusedException(why);
    return FolderToUse(OriginalsFolderName, base);
}

} // namespace ZuvuroFichiers
