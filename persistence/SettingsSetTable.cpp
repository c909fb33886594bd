#include "persistence/SettingsSetTable.h"

#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"

namespace SettingsSetTable {

namespace {

Row I(int id, const char *name, int *p) {
    return {id, name, Form::Integer, p, nullptr, true};
}
Row B(int id, const char *name, bool *p) {
    return {id, name, Form::Boolean, p, nullptr, true};
}
Row T(int id, const char *name, QString *p, const char *fallback = nullptr) {
    return {id, name, Form::Text, p, fallback, true};
}
Row R(int id, const char *name, Color *p) {
    return {id, name, Form::Red, p, nullptr, true};
}
Row G(int id, const char *name, Color *p) {
    return {id, name, Form::Green, p, nullptr, true};
}
Row Bl(int id, const char *name, Color *p) {
    return {id, name, Form::Blue, p, nullptr, true};
}
Row NoDefault(Row r) {
    r.HasDefault = false;
    return r;
}

std::vector<Row> Build() {
    namespace S = ZuvuroStrings;
    namespace H = ZuvuroHTML;
    namespace F = ZuvuroFichiers;
    return {
        NoDefault(I(0, "version", &S::Version)),
        I(6, "HeightAll", &S::Size4Pics),
        I(7, "SizeAll", &S::TailleAll),
        I(8, "PutTargetWindow", &S::PutTargetWindow),
        I(9, "Size", &S::Taille),
        I(10, "Height", &S::Size4Thumbs),
        T(12, "HTMLDescription", &S::HTMLDescription),
        T(13, "Keywords", &S::Keywords),
        R(14, "RedTitle", &H::ColorTitle),
        G(15, "GreenTitle", &H::ColorTitle),
        B(16, "creamin", &S::CreaMin),
        Bl(17, "BlueTitle", &H::ColorTitle),
        R(18, "RedHTML", &H::ColorHTML),
        G(19, "GreenHTML", &H::ColorHTML),
        Bl(20, "BlueHTML", &H::ColorHTML),
        R(21, "RedTEXT", &H::ColorTEXT),
        G(22, "GreenTEXT", &H::ColorTEXT),
        Bl(23, "BlueTEXT", &H::ColorTEXT),
        B(24, "titleput", &S::TitlePut),
        I(25, "TextSize", &S::TextSize),
        I(26, "Font", &S::police),
        R(27, "RedLink", &H::ColorLink),
        G(28, "GreenLink", &H::ColorLink),
        Bl(29, "BlueLink", &H::ColorLink),
        R(30, "RedLinkVisit", &H::ColorLinkVisit),
        G(31, "GreenLinkVisit", &H::ColorLinkVisit),
        Bl(32, "BlueLinkVisit", &H::ColorLinkVisit),
        B(34, "ThumbsInTable", &S::ThumbsInTable),
        I(35, "NumberColumns", &S::NumberColumns),
        I(36, "ThumbsBorder", &S::ThumbsBorder),
        B(37, "PutDescription", &S::PutDescription),
        B(38, "ImagesAndTexts", &F::ImagesAndTexts),
        I(39, "TableBorder", &S::TableBorder),
        B(40, "FilesSizes", &S::FilesSizes),
        B(41, "ImagesDimensions", &F::ImagesDimensions),
        I(43, "ImageQualityAll", &F::ImageQualityAll),
        I(44, "ImageQuality", &F::ImageQuality),
        T(45, "PosInTable", &S::PosInTable),
        T(47, "Header", &H::Entete),
        B(48, "HTMLinHeaderFooter", &S::HTMLinEntetePiedPage),
        B(49, "TitleAsBanner", &S::TitleAsBanner),
        T(50, "PiedPage", &H::PiedPage),
        B(51, "LimitImagePage", &S::LimitImagePage),
        I(52, "NumberImagePage", &S::NumberImagePage),
        G(53, "GreenCopyright", &F::CopyrightColor),
        R(54, "RedCopyright", &F::CopyrightColor),
        Bl(55, "BlueCopyright", &F::CopyrightColor),
        I(56, "CopyrightTextSize", &F::CopyrightTextSize),
        I(57, "CopyrightPolice", &F::CopyrightPolice),
        I(58, "CopyrightPosition", &F::CopyrightPosition),
        T(59, "Copyright", &F::CopyrightString),
        G(60, "GreenLinkActif", &H::ColorLinkActif),
        R(61, "RedLinkActif", &H::ColorLinkActif),
        Bl(62, "BlueLinkActif", &H::ColorLinkActif),
        B(63, "PutColorHtml", &S::PutColorhtml),
        B(64, "PutColorText", &S::PutColorText),
        B(65, "PutColorLien", &S::PutColorLien),
        B(66, "PutColorLienVisit", &S::PutColorLienVisit),
        B(67, "PutColorLienActif", &S::PutColorLienActif),
        G(68, "GreenColorBackTitle", &F::ColorBackTitle),
        R(69, "RedColorBackTitle", &F::ColorBackTitle),
        Bl(70, "BlueColorBackTitle", &F::ColorBackTitle),
        B(71, "PutColorBackTitle", &F::PutColorBackTitle),
        B(72, "PutColorTitle", &S::PutColorTitle),
        B(73, "HTMLBackAsBannerBack", &F::HTMLBackAsBannerBack),
        I(74, "ImagesInHTML", &H::ImagesInHTML),
        I(75, "LinksInImageHTML", &H::LinksInImageHTML),
        I(76, "LinksOnImages", &H::LinksOnImages),
        T(77, "FrameName", &F::CadreName),
        I(78, "FrameIndex", &F::CadreIndex),
        T(79, "HeadHead", &H::HeadHead),
        I(80, "CellPadding", &H::CellPadding),
        I(81, "CellSpacing", &H::CellSpacing),
        I(82, "ImagesBorder", &H::ImagesBorder),
        B(83, "FilesSizesInImage", &H::FilesSizesInImage),
        B(84, "ImagesAndTextsInImage", &H::ImagesAndTextsInImage),
        B(85, "ImagesDimensionsInImage", &H::ImagesDimensionsInImage),
        B(86, "PutDescriptionInImage", &H::PutDescriptionInImage),
        T(87, "BackPlaneName", &F::BackPlaneName),
        I(88, "BackPlaneIndex", &F::BackPlaneIndex),
        B(89, "BackPlaneFixed", &H::BackPlaneFixed),
        I(90, "CopyrightTransparency", &F::CopyrightTransparency),
        B(91, "TitleInImage", &H::TitleInImage),
        T(92, "PersonnalizedLink", &H::PersonnalizedLink),
        T(93, "NextPreviousName", &F::NextPreviousName),
        I(94, "NextPreviousIndex", &F::NextPreviousIndex),
        T(95, "HomeName", &F::HomeName),
        I(96, "HomeIndex", &F::HomeIndex),
        B(97, "InsertTextWhenNoImage", &H::InsertTextWhenNoImage),
        T(98, "minidir", &S::minidir, "mini"),
        T(99, "htmldir", &S::htmldir, "html"),
        T(100, "FilesFolderName", &F::FilesFolderName, "files"),
        T(101, "SkippedFolderName", &F::SkippedFolderName, "skipped"),
        T(102, "OriginalsFolderName", &F::OriginalsFolderName, "originals"),
        T(103, "IndexName", &F::IndexName, "index.html"),
        T(104, "IndexFolder", &F::IndexFolder, ":"),
        B(105, "MakeSlideshow", &S::MakeSlideshow),
        I(106, "HTMLSlideShowDelay", &S::HTMLSlideShowDelay),
        T(107, "StringPrevious", &S::StringPrevious),
        T(108, "StringNext", &S::StringNext),
        T(109, "StringHome", &S::StringHome),
        T(110, "StringSlideshow", &S::StringSlideshow),
        I(111, "CopyrightPictureIndex", &F::CopyrightPictureIndex),
        NoDefault(T(1111, "CopyrightPictureName", &F::CopyrightPictureName)),
        I(112, "QuicktimeDuration", &S::QuicktimeDuration),
        T(113, "QuicktimeFramePerEffect", &S::QuicktimeFramePerEffect),
        NoDefault(B(114, "EntetePiedPageImagesAsIndex", &S::EntetePiedPageImagesAsIndex)),
        B(115, "ResizeImagesWhileAll", &S::ResizeImagesWhileAll),
    };
}

} // namespace

const std::vector<Row> &Rows() {
    static const std::vector<Row> rows = Build();
    return rows;
}

} // namespace SettingsSetTable
