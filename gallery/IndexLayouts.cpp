// The two other forms of an index page's thumbnails: the inline run of links
// (without a table) and the frame of decoration pieces around a table cell.
#include "core/host/ProgressHelpers.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"

void MakeAllHTML::WriteInlineThumbnails(IndexPage &page) {
    QString line;
    for (int itemIndex = page.PageFirstItem; itemIndex <= page.PageLastItem; ++itemIndex) {
        ZuvuroInterface::FixValueProgress(itemIndex);
        const Ref<MyImageItemType> item = MyImgFiles(itemIndex);
        const QString name = item->Chemin->Name();
        // The inline run links the picture file or the picture's page and
        // knows no window targets; for the server-side and lightbox choices
        // it takes the table's address without its attributes.
        QString address;
        if (ZuvuroHTML::ImagesInHTML == 0)
            address = ZuvuroHTML::OSize(DifFold(MyIndexFolder, item->Chemin));
        else if (ZuvuroHTML::ImagesInHTML == 1)
            address = ZuvuroHTML::OSize(Dif_IdxF_HTMLF + PicturePageName(itemIndex));
        else
            address = IndexLinkTarget(itemIndex, false).Address;
        if (ZuvuroHTML::ImagesInHTML >= 2 && address.startsWith(QLatin1String("javascript:")))
            address = ZuvuroHTML::OSize(DifFold(MyIndexFolder, item->Chemin));

        // A thumbnail is shown once the list's thumbnails are all made, or
        // when this one is there already: a thumbnail worker started by the
        // same command may still be at work.
        const Ref<FolderItem> mini = ZuvuroFichiers::TheMini(item->Chemin);
        const bool thumb = ZuvuroStrings::ThumbsAvailable || (mini && mini->Exists());
        QString title, picture;
        if (thumb) {
            title = item->Description;
            picture = ZuvuroHTML::OSize(DifFold(MyIndexFolder, mini));
        }
        const QString text =
            !thumb || ZuvuroFichiers::ImagesAndTexts ? ZuvuroHTML::Htmlize(name) : QString();
        line += ZuvuroHTML::HtmlLink(address, text, title, QString(), QString(), picture, QString(),
                                     QString(), ZuvuroStrings::ThumbsBorder, true);
        GiveWay();
    }
    page.PageStream->WriteLine(line);
}

void MakeAllHTML::WriteFramedCell(IndexPage &page, int itemIndex) {
    Ref<TextOutputStream> &out = page.PageStream;
    auto framed = [] { return !ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName); };
    auto p = [&](const char *side) {
        return ZuvuroHTML::HtmlAttribute(ZuvuroHTML::OSize(
            Dif_IdxF_PictF + ZuvuroFichiers::GetDestinationCadreName(QLatin1String(side))));
    };
    auto w = [](const Ref<Picture> &pic) { return Text::Str(pic->Width()); };
    auto h = [](const Ref<Picture> &pic) { return Text::Str(pic->Height()); };
    using namespace ZuvuroFichiers;

    if (framed()) {
        out->WriteLine(QStringLiteral("<TD>"));
        out->WriteLine(QStringLiteral("<div align=\"center\">"));
        out->WriteLine(QStringLiteral("<TABLE cellspacing=\"0\" cellpadding=\"0\">"));
        out->WriteLine(QStringLiteral("<TR>"));
        out->WriteLine(QStringLiteral("<TD width=") + w(FrameTopLeft) + QStringLiteral(" height=") +
                       h(FrameTopLeft) + QStringLiteral(" background=\"") + p("topleft") +
                       QStringLiteral("\"></TD>"));
        out->WriteLine(QStringLiteral("<TD height=") + h(FrameTop) +
                       QStringLiteral(" background=\"") + p("top") + QStringLiteral("\"></TD>"));
        out->WriteLine(QStringLiteral("<TD width=") + w(FrameTopRight) +
                       QStringLiteral(" height=") + h(FrameTopRight) +
                       QStringLiteral(" background=\"") + p("topright") +
                       QStringLiteral("\"></TD>"));
        out->WriteLine(QStringLiteral("</TR>"));
        out->WriteLine(QStringLiteral("<TR>"));
        out->WriteLine(QStringLiteral("<TD width=") + w(FrameLeft) +
                       QStringLiteral(" background=\"") + p("left") + QStringLiteral("\"></TD>"));
    }
    WriteThumbnailCell(page, itemIndex);
    if (framed()) {
        out->WriteLine(QStringLiteral("<TD width=") + w(FrameRight) +
                       QStringLiteral(" background=\"") + p("right") + QStringLiteral("\"></TD>"));
        out->WriteLine(QStringLiteral("</TR>"));
        out->WriteLine(QStringLiteral("<TR>"));
        out->WriteLine(QStringLiteral("<TD width=") + w(FrameBottomLeft) +
                       QStringLiteral(" height=") + h(FrameBottomLeft) +
                       QStringLiteral(" background=\"") + p("bottomleft") +
                       QStringLiteral("\"></TD>"));
        out->WriteLine(QStringLiteral("<TD>"));
        out->WriteLine(QStringLiteral("<TABLE height=") + h(FrameBottom) +
                       QStringLiteral(" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"));
        out->WriteLine(QStringLiteral("<TR>"));
        out->WriteLine(QStringLiteral("<TD width=") + w(FrameBottomCenterLeft) +
                       QStringLiteral("><img src=\"") + p("bottomcenterleft") +
                       QStringLiteral("\"></TD>"));
        out->WriteLine(QStringLiteral("<TD width=\"100%\" background=\"") + p("bottom") +
                       QStringLiteral("\"></TD>"));
        out->WriteLine(QStringLiteral("<TD width=") + w(FrameBottomCenterRight) +
                       QStringLiteral("><img src=\"") + p("bottomcenterright") +
                       QStringLiteral("\"></TD>"));
        out->WriteLine(QStringLiteral("</TR>"));
        out->WriteLine(QStringLiteral("</TABLE>"));
        out->WriteLine(QStringLiteral("</TD>"));
        out->WriteLine(QStringLiteral("<TD width=") + w(FrameBottomRight) +
                       QStringLiteral(" height=") + h(FrameBottomRight) +
                       QStringLiteral(" background=\"") + p("bottomright") +
                       QStringLiteral("\"></TD>"));
        out->WriteLine(QStringLiteral("</TR>"));
        out->WriteLine(QStringLiteral("</TABLE>"));
        out->WriteLine(QStringLiteral("</div>"));
        out->WriteLine(QStringLiteral("</TD>"));
    }
}
