#include "core/images/PageAssets.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/images/BundlePaths.h"
#include "core/images/OutputFolders.h"
#include "core/images/PictureExport.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/InterfacePictures.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/Screen.h"
#include "framework/threads/Thread.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace ZuvuroFichiers {

namespace {

void Guarded(const QString &nilText, const char *code, const std::function<void()> &work) {
    ZuvuroErreurs::Guard(QString::fromLatin1(code), work, nilText);
}

// The same for a step of a command that stops the whole command at a full
// disk: the command says so once, before it starts anything that would meet
// the same disk again.
void GuardedUpToAFullDisk(const char *code, const std::function<void()> &work) {
    ZuvuroErreurs::Guard(QString::fromLatin1(code), work,
                         {.NilText = ZuvuroErreurs::ErreurNil(), .PassDiskFull = true});
}

// The files folder of the output folder, created when missing.
Ref<FolderItem> FilesFolder(const Ref<FolderItem> &outputFolder) {
    Ref<FolderItem> files = FolderToUse(ZuvuroFichiers::FilesFolderName, outputFolder);
    if (!files->Exists())
        files->CreateAsFolder();
    return files;
}

void SetUpText(Graphics &g) {
    g.TextSize = (ZuvuroStrings::TextSize + 1) * 8;
    g.TextFont = FontOrEmpty(ZuvuroStrings::police);
}

// The libraries the lightbox set needs beside our own script and style.
const QStringList kSetLibraries = {QStringLiteral("prototype.js"),
                                   QStringLiteral("scriptaculous.js"), QStringLiteral("effects.js"),
                                   QStringLiteral("builder.js")};

void CopyScripts(const Ref<FolderItem> &outputFolder, const QString &resourceName,
                 bool withLibraries) {
    Ref<FolderItem> source = GetResourceInside(resourceName);
    Ref<FolderItem> js = outputFolder->Child(QStringLiteral("js"));
    js.get();
    if (js->Exists())
        DeleteFolder(js);
    if (!source || !source->Exists())
        return; // no scripts shipped: the site gets no "js" folder
    // Straight to "js": a folder of the resource's own name that the user
    // keeps in the output folder is never touched.
    js = outputFolder->Child(QStringLiteral("js"));
    if (js->Exists())
        return; // the old one could not be removed
    source->CopyFileTo(js);
    if (!withLibraries)
        return;
    for (const QString &name : kSetLibraries) {
        Ref<FolderItem> copy = js->Child(name);
        if (copy && !copy->Exists()) {
            const QString from = SystemScriptPath(name);
            // The system's scripts are often links: their content is copied.
            const QString source = from.isEmpty() ? QString() : QFileInfo(from).canonicalFilePath();
            if (!source.isEmpty())
                FolderItem(source).CopyFileTo(copy);
        }
    }
}

bool RemoveTree(const Ref<FolderItem> &folder) {
    // Entries that refuse to go are skipped, so the walk always ends.
    for (int i = 1; i <= folder->Count();) {
        Ref<FolderItem> item = folder->TrueItem(i);
        item.get();
        bool removed;
        if (item->Directory() && !item->IsLink())
            removed = RemoveTree(item);
        else
            removed = item->Delete();
        Yield();
        if (!removed || item->Exists())
            ++i;
    }
    return folder->Delete();
}

QString BannerMark() {
    return QStringLiteral("Vignora banner");
}

bool IsOurBanner(const QString &path) {
    QFile file;
    if (!Files::OpenForReading(file, path))
        return false;
    QImageReader reader(&file);
    return reader.text(QStringLiteral("Software")) == BannerMark();
}

QString FileInTheWayText(const Ref<FolderItem> &file) {
    return Localization::GetLocalizedString(
               QStringLiteral("ZuvuroFichiers.FileInTheWay"),
               QStringLiteral("A file that Vignora did not make has the name that the gallery "
                              "needs; it was left as it is.")) +
           QStringLiteral("\n") + file->NativePath();
}

} // namespace

void CreateBanner(const Ref<FolderItem> &outputFolder) {
    GuardedUpToAFullDisk("CREBAN", [&] {
        Ref<FolderItem> selected = ZuvuroFichiers::SelectedFolder;
        const QString title = selected && selected->AbsolutePath() == outputFolder->AbsolutePath()
                                  ? ZuvuroStrings::PageTitle
                                  : outputFolder->Name();

        const ScreenInfo screen = Screen(0);
        Ref<Picture> scratch = NewPicture(50, 50, screen.Depth);
        Graphics &measure = scratch->Graphics();
        SetUpText(measure);
        ZuvuroFichiers::wBanner = static_cast<int>(std::ceil(measure.StringWidth(title))) + 20;
        ZuvuroFichiers::hBanner = measure.TextHeight() + 20;

        Ref<Picture> banner = NewPicture(ZuvuroFichiers::wBanner, ZuvuroFichiers::hBanner, 32);
        ZuvuroFichiers::Banner = banner;
        banner.get();
        Graphics &g = banner->Graphics();
        SetUpText(g);
        const int w = ZuvuroFichiers::wBanner, h = ZuvuroFichiers::hBanner;
        if (ZuvuroFichiers::HTMLBackAsBannerBack && ZuvuroStrings::PutColorhtml) {
            // Only the strokes of the title are opaque; the page shows through.
            Graphics &m = banner->Mask()->Graphics();
            SetUpText(m);
            m.ForeColor = Color(255, 255, 255);
            m.FillRect(0, 0, w, h);
            m.ForeColor = Color(0, 0, 0);
            m.DrawString(title, 10, h - 20);
        } else if (ZuvuroFichiers::PutColorBackTitle) {
            g.ForeColor = ZuvuroFichiers::ColorBackTitle;
            g.FillRect(0, 0, w, h);
        }
        g.ForeColor = ZuvuroStrings::PutColorTitle ? ZuvuroHTML::ColorTitle : Color(0, 0, 0);
        g.DrawString(title, 10, h - 20);

        Ref<FolderItem> file = FilesFolder(outputFolder)->Child(QStringLiteral("banner.png"));
        file.get();
        // The files folder may be the picture folder itself; a picture of the
        // user's that happens to be called banner.png is never replaced.
        if (file->Exists() && !IsOwnBanner(file)) {
            ZuvuroErreurs::Message(AlertLevel::Stop, FileInTheWayText(file),
                                   QStringLiteral("CREBAN"));
            return;
        }
        banner->Image().setText(QStringLiteral("Software"), BannerMark());
        SavePictureAsPNG(*banner, file->NativePath());
    });
}

bool IsOwnBanner(const Ref<FolderItem> &file) {
    return file && file->Exists() && IsOurBanner(file->NativePath());
}

bool IsOwnBadge(const Ref<FolderItem> &file) {
    // The badge is a fixed picture, so an earlier one has its size.
    Ref<Picture> badge = InterfacePictures::madewithvignora();
    return file && badge && file->Exists() &&
           PictureFileSize(file) == QSize(badge->Width(), badge->Height());
}

void CreateSupport(const Ref<FolderItem> &outputFolder) {
    CreateSupport(outputFolder, FolderToUse(ZuvuroFichiers::FilesFolderName, outputFolder));
}

void CreateSupport(const Ref<FolderItem> &outputFolder, const Ref<FolderItem> &dest) {
    (void)outputFolder;
    Guarded(ZuvuroErreurs::ErreurNil(), "CRESUP", [&] {
        Ref<Picture> badge = InterfacePictures::madewithvignora();
        ZuvuroFichiers::SupportImage = badge;
        ZuvuroFichiers::wSupport = badge->Width();
        ZuvuroFichiers::hSupport = badge->Height();
        if (!dest->Exists())
            dest->CreateAsFolder();
        Ref<FolderItem> file = dest->Child(QStringLiteral("support.jpg"));
        file.get();
        // Only an earlier badge (a picture of the badge's own size) is replaced.
        if (file->Exists() && !IsOwnBadge(file)) {
            ZuvuroErreurs::Message(AlertLevel::Stop, FileInTheWayText(file),
                                   QStringLiteral("CRESUP"));
            return;
        }
        ExportJPEG(file, badge, ZuvuroFichiers::ImageQualitySave);
    });
}

void CreateLightbox(const Ref<FolderItem> &outputFolder) {
    Guarded(ZuvuroErreurs::ErreurDiskWriteProtected(), "LIGBX1",
            [&] { CopyScripts(outputFolder, QStringLiteral("lightbox"), false); });
}

void CreateLightbox2(const Ref<FolderItem> &outputFolder) {
    Guarded(ZuvuroErreurs::ErreurDiskWriteProtected(), "LIGBX2",
            [&] { CopyScripts(outputFolder, QStringLiteral("lightbox2"), true); });
}

void DeleteFolder(const Ref<FolderItem> &folder) {
    Guarded(ZuvuroErreurs::ErreurDiskDeleteProtected(), "DELFOL", [&] {
        folder.get();
        if (folder->IsLink() || !folder->Directory())
            folder->Delete(); // a link goes as a link, its target stays
        else
            RemoveTree(folder);
    });
}

QString SystemScriptPath(const QString &fileName) {
    const QString root = QStringLiteral("/usr/share/javascript/");
    QString path;
    if (fileName == QLatin1String("prototype.js"))
        path = root + QStringLiteral("prototype/prototype.js");
    else if (kSetLibraries.contains(fileName))
        path = root + QStringLiteral("scriptaculous/") + fileName;
    return path.isEmpty() || !QFile::exists(path) ? QString() : path;
}

} // namespace ZuvuroFichiers
