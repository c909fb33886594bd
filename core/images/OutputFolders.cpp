#include "core/images/OutputFolders.h"

#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderRules.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstring>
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

// path with its links resolved as far as it exists, and the rest of it
// cleaned of "." and "..": what a write to it would reach.
QString Resolved(const QString &path) {
    QString existing = QDir::cleanPath(QDir(QStringLiteral("/")).absoluteFilePath(path));
    QString rest;
    while (!existing.isEmpty() && existing != QLatin1String("/") && !QFileInfo::exists(existing)) {
        const int cut = int(existing.lastIndexOf(QLatin1Char('/')));
        rest = existing.mid(cut + 1) + (rest.isEmpty() ? QString() : QStringLiteral("/") + rest);
        existing = cut <= 0 ? QStringLiteral("/") : existing.left(cut);
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        real = existing;
    return QDir::cleanPath(rest.isEmpty() ? real : real + QStringLiteral("/") + rest);
}

bool ThroughParent(const QString &setting) {
    return setting.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

QString NameOf(const SettingsRegistry::Row &row) {
    return row.set[0].name ? QString::fromLatin1(row.set[0].name)
                           : row.name.section(QLatin1Char('.'), 1);
}

// Paths the user accepted in this run: the same document read again does
// not ask again.
QSet<QString> &Accepted() {
    static QSet<QString> accepted;
    return accepted;
}

// The first bytes of a page the program wrote carry its generator mark.
bool WrittenByUs(const QString &path) {
    QByteArray head;
    if (!Files::ReadRegularFile(path, head, 1 << 20)) {
        // Bigger than any head we write, or no regular file: not ours.
        QFile f;
        if (!Files::OpenForReading(f, path))
            return false;
        head = f.read(1 << 16);
    }
    return head.contains("<META name=\"generator\" content=\"Vignora\">");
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

} // namespace

bool IsPageName(const QString &name) {
    if (!Files::IsOneComponent(name) || name.startsWith(QLatin1Char('.')))
        return false;
    for (const char *end : {".html", ".htm", ".php", ".asp"}) {
        const QString e = QString::fromLatin1(end);
        if (name.size() > e.size() && name.endsWith(e, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool IsWithin(const QString &path, const QString &folder) {
    const QString p = Resolved(path), f = Resolved(folder);
    return p == f || p.startsWith(f == QLatin1String("/") ? f : f + QLatin1Char('/'));
}

bool InHiddenHomeFolder(const QString &path) {
    const QString home = Resolved(QDir::homePath());
    const QString p = Resolved(path);
    if (home == QLatin1String("/") || !p.startsWith(home + QLatin1Char('/')))
        return false;
    return p.mid(home.size() + 1).startsWith(QLatin1Char('.'));
}

namespace {

QStringList OutsideAmong(const Ref<FolderItem> &base, bool onlyFromFiles,
                         const SettingNames &names) {
    QStringList outside;
    if (!base)
        return outside;
    for (const char *name : names) {
        const SettingsRegistry::Row *row = SettingsRegistry::Find(QString::fromLatin1(name));
        if (!row)
            continue;
        const QString setting = std::get<QString>(SettingsRegistry::Current(*row));
        if (FolderRules::ClassifySetting(setting) != FolderRules::SettingForm::Absolute)
            continue;
        if (onlyFromFiles && SettingsRegistry::OriginOf(*row) != SettingsRegistry::Origin::File)
            continue;
        if (!IsWithin(setting, base->NativePath()) || ThroughParent(setting))
            outside << NameOf(*row) + QStringLiteral(": ") + setting;
    }
    return outside;
}

// OutputFoldersAllowed for the folders that names place; pages: the index
// page is written too.
bool FoldersAllowed(const Ref<FolderItem> &base, const QString &code, const SettingNames &names,
                    bool pages) {
    if (!base)
        return true; // the command's own check names the missing folder
    // Whoever chose them, hidden folders of the home are no place for pages
    // and pictures: they hold keys, settings and the desktop's own files.
    for (const char *name : names) {
        const SettingsRegistry::Row *row = SettingsRegistry::Find(QString::fromLatin1(name));
        if (!row)
            continue;
        const QString setting = std::get<QString>(SettingsRegistry::Current(*row));
        const Ref<FolderItem> folder = CalculerDossierSpecial(setting, base);
        if (!folder || IsWithin(folder->NativePath(), base->NativePath()))
            continue;
        if (InHiddenHomeFolder(folder->NativePath())) {
            ZuvuroErreurs::Message(AlertLevel::Stop,
                                   ZuvuroErreurs::ErreurHiddenFolder().arg(folder->NativePath()),
                                   code);
            return false;
        }
    }
    if (pages && !IsPageName(IndexName)) {
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurNotPageName().arg(IndexName),
                               code);
        return false;
    }
    QStringList asked;
    for (const QString &line : OutsideAmong(base, true, names))
        if (!Accepted().contains(line))
            asked << line;
    if (!asked.isEmpty()) {
        const QString explanation =
            ZuvuroErreurs::ErreurOutsideFoldersExplanation().arg(base->NativePath()) +
            QStringLiteral("\n") + asked.join(QLatin1Char('\n'));
        // In the log too, as the alerts are, for runs with nobody at the screen.
        qInfo().noquote()
            << "Vignora: question:"
            << ZuvuroErreurs::ErreurOutsideFolders() + QStringLiteral(" ") +
                   QString(explanation).replace(QLatin1Char('\n'), QStringLiteral(" / "));
        const int answer = ZuvuroInterface::AskUser(
            ZuvuroErreurs::ErreurOutsideFolders(), explanation,
            Catalogue("ZuvuroErreurs.UseTheseFolders", "Use These Folders"), QString(),
            Catalogue("ZuvuroInterface.CaptionCancel", "Cancel"));
        if (answer != 1)
            return false;
        for (const QString &line : asked)
            Accepted().insert(line);
    }
    // A folder that takes nothing (read-only, not the user's) is said once,
    // with the system's words, before any step writes or announces anything.
    QStringList places{base->NativePath()};
    for (const char *name : names) {
        const SettingsRegistry::Row *row = SettingsRegistry::Find(QString::fromLatin1(name));
        const Ref<FolderItem> folder =
            row ? CalculerDossierSpecial(std::get<QString>(SettingsRegistry::Current(*row)), base)
                : Ref<FolderItem>();
        if (folder && IsWithin(folder->NativePath(), base->NativePath()))
            places << folder->NativePath();
    }
    for (const QString &place : places)
        if (const QString why = WhyUnwritable(place); !why.isEmpty()) {
            ZuvuroErreurs::Message(AlertLevel::Stop,
                                   ZuvuroErreurs::ErreurFolderNotWritable().arg(place, why), code);
            return false;
        }
    // An index page outside the folder replaces only a page of ours.
    const Ref<FolderItem> index =
        pages ? CalculerDossierSpecial(ZuvuroFichiers::IndexFolder, base) : Ref<FolderItem>();
    if (index && !IsWithin(index->NativePath(), base->NativePath())) {
        const QString page = index->NativePath() + QLatin1Char('/') + IndexName;
        if (QFileInfo(page).exists() || QFileInfo(page).isSymLink())
            if (QFileInfo(page).isSymLink() || !WrittenByUs(page)) {
                ZuvuroErreurs::Message(AlertLevel::Stop,
                                       ZuvuroErreurs::ErreurNotOurFile().arg(page), code);
                return false;
            }
    }
    return true;
}

} // namespace

QStringList FoldersOutside(const Ref<FolderItem> &base, bool onlyFromFiles) {
    return OutsideAmong(base, onlyFromFiles, kFolderSettings);
}

bool OutputFoldersAllowed(const Ref<FolderItem> &base, const QString &code, bool writesPages) {
    return FoldersAllowed(base, code, kFolderSettings, writesPages);
}

bool BackupFolderAllowed(const Ref<FolderItem> &base, const QString &code) {
    return FoldersAllowed(base, code, kBackupSettings, false);
}

} // namespace ZuvuroFichiers
