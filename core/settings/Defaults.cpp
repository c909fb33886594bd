#include "core/settings/PreferenceTable.h"
#include "core/settings/TextCatalogue.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <pwd.h>
#include <unistd.h>

#ifndef VIGNORA_MAJOR_VERSION
#define VIGNORA_MAJOR_VERSION 4
#endif

namespace {

// Available area of the main screen (without panels and docks); empty when
// the program runs without a screen.
QRect AvailableArea() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return {};
    return screens.first()->availableGeometry();
}

QString ShortUserName() {
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

namespace ZuvuroStrings {

int ApplicationMajorVersion() {
    return VIGNORA_MAJOR_VERSION;
}

QString NoneName() {
    // The readers that compare decoration names with the two literal none
    // texts rely on the name being one of them, whatever the catalogue holds.
    const QString text = none();
    if (text == QLatin1String("<none>") || text == QLatin1String("<aucun>"))
        return text;
    return Localization::Language() == QLatin1String("fr") ? QStringLiteral("<aucun>")
                                                           : QStringLiteral("<none>");
}

} // namespace ZuvuroStrings

namespace ZuvuroFichiers {

void PrefsParDefaut() {
    using namespace PreferenceTable;
    for (const Entry &e : Entries())
        if (e.kind == DefaultKind::Assigned)
            Assign(e, e.defaultValue);

    const QRect a = AvailableArea();
    ZuvuroInterface::DialogPrevTop = a.top() + 66;
    ZuvuroInterface::DialogPrevLeft = a.left();
    ZuvuroStrings::PreviewHTMLTop = a.top() + a.height() - 311;
    ZuvuroStrings::PreviewHTMLLeft = a.left() + a.width() - 254;
    ZuvuroInterface::ZoomWindowTop = a.top() + 150;
    ZuvuroInterface::ZoomWindowLeft = a.left() + a.width() - 400;

    ZuvuroStrings::ThumbsAvailable = false;
    ZuvuroStrings::DirtyDoc = false;
    SelectedFolder = nullptr;
    ZuvuroStrings::Version = ZuvuroStrings::ApplicationMajorVersion();
}

void SettingsParDefaut() {
    using namespace ZuvuroStrings;
    using namespace ZuvuroHTML;

    // Page head, header and footer
    HTMLDescription.clear();
    Keywords.clear();
    HeadHead.clear();
    Entete.clear();
    PiedPage.clear();
    HTMLinEntetePiedPage = true;

    // Title and banner
    TitlePut = true;
    TitleAsBanner = true;
    TextSize = 4;
    police = 0;
    PutColorTitle = true;
    ColorTitle = Color::RGB(255, 0, 0);
    PutColorBackTitle = true;
    ColorBackTitle = Color::RGB(255, 255, 255);
    HTMLBackAsBannerBack = true;

    // Page colours
    PutColorhtml = true;
    ColorHTML = Color::RGB(255, 255, 255);
    PutColorText = true;
    ColorTEXT = Color::RGB(0, 0, 0);
    PutColorLien = true;
    ColorLink = Color::RGB(0, 0, 255);
    PutColorLienVisit = true;
    ColorLinkVisit = Color::RGB(255, 0, 255);
    PutColorLienActif = true;
    ColorLinkActif = Color::RGB(255, 0, 0);

    // Links and navigation texts, in the language in effect now
    PutTargetWindow = 0;
    StringPrevious = Localization::GetLocalizedString(QStringLiteral("ZuvuroHTML.PrecedentHTML"));
    StringNext = Localization::GetLocalizedString(QStringLiteral("ZuvuroHTML.SuivantHTML"));
    StringHome = QStringLiteral("index");
    StringSlideshow = SlideShowHTML();
    LinksInImageHTML = 2;
    LinksOnImages = 3;
    PersonnalizedLink.clear();

    // Index pages
    ThumbsInTable = true;
    NumberColumns = 5;
    TableBorder = 0;
    CellPadding = 2;
    CellSpacing = 2;
    PosInTable = QStringLiteral("middle");
    ThumbsBorder = 1;
    LimitImagePage = true;
    NumberImagePage = 20;
    PutDescription = true;
    ImagesAndTexts = true;
    ImagesDimensions = true;
    FilesSizes = true;

    // Picture pages
    ImagesInHTML = 1;
    TitleInImage = true;
    ImagesBorder = 1;
    PutDescriptionInImage = true;
    ImagesAndTextsInImage = true;
    ImagesDimensionsInImage = true;
    FilesSizesInImage = true;

    // HTML slideshow
    MakeSlideshow = true;
    HTMLSlideShowDelay = 3;

    // Site folders and file names
    IndexFolder = QStringLiteral(":");
    IndexName = QStringLiteral("index.html");
    htmldir = QStringLiteral("html");
    minidir = QStringLiteral("mini");

    // Thumbnails and resizing
    CreaMin = true;
    Taille = 100;
    Size4Thumbs = 2;
    ImageQuality = 512;
    ResizeImagesWhileAll = true;
    TailleAll = 512;
    Size4Pics = 2;
    ImageQualityAll = 512;

    // Decorations; their pictures stay as they are, the names decide
    const QString noneName = NoneName();
    CadreName = noneName;
    CadreIndex = 0;
    NextPreviousName = noneName;
    NextPreviousIndex = 0;
    HomeName = noneName;
    HomeIndex = 0;
    InsertTextWhenNoImage = true;
    BackPlaneName = noneName;
    BackPlaneIndex = 0;
    BackPlaneFixed = true;

    // Watermark
    CopyrightString = ShortUserName() + QStringLiteral(" ©");
    CopyrightColor = Color::RGB(0, 0, 0);
    CopyrightPolice = 0;
    CopyrightTextSize = 20;
    CopyrightPosition = 6;
    CopyrightTransparency = 5;
    CopyrightPictureIndex = 0;

    // QuickTime movie
    QuicktimeDuration = 0;
    QuicktimeFramePerEffect = QStringLiteral("10");
    MovieDir = QStringLiteral("movies");

    // Special folders of the source folder
    OriginalsFolderName = QStringLiteral("originals");
    FilesFolderName = QStringLiteral("files");
    SkippedFolderName = QStringLiteral("skipped");

    Crea.clear();
    DirtyDoc = true;
}

} // namespace ZuvuroFichiers
