// The one server-side page ("images.php" or "images.asp") that shows any
// picture of the site from the query of its index pages: img, width, height
// and index. Every value of the request is printed escaped; a file name is
// percent-encoded where it becomes part of an address, so no request can
// reach outside the picture folder's names or out of its attribute.
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"

namespace {

// Stand-ins that pass the attribute escaping of HtmlLink untouched and are
// then replaced by the server's code.
const QString kImgAddress = QStringLiteral("@@VG-IMG-ADDRESS@@");
const QString kImgText = QStringLiteral("@@VG-IMG-TEXT@@");
const QString kWidth = QStringLiteral("@@VG-WIDTH@@");
const QString kHeight = QStringLiteral("@@VG-HEIGHT@@");
const QString kIndex = QStringLiteral("@@VG-INDEX@@");

struct ServerDialect {
    QString preamble;
    QString imgAddress, imgText, width, height, index;
};

QString IndexBody() {
    const QString name = ZuvuroFichiers::IndexName;
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString IndexExtension() {
    const QString name = ZuvuroFichiers::IndexName;
    const int last = name.lastIndexOf(QLatin1Char('.'));
    return last < 0 ? QString() : name.mid(last + 1);
}

ServerDialect Php() {
    // The fixed names are percent-encoded: they hold no quote or backslash.
    const QString whole = ZuvuroHTML::OSize(ZuvuroFichiers::IndexName);
    const QString body = ZuvuroHTML::OSize(IndexBody());
    const QString ext = ZuvuroHTML::OSize(IndexExtension());
    ServerDialect d;
    d.preamble =
        QStringLiteral("<?php\n"
                       "function vg_q($k) { return isset($_GET[$k]) ? (string)$_GET[$k] : ''; }\n"
                       "function vg_h($s) { return htmlspecialchars($s, ENT_QUOTES); }\n"
                       "function vg_u($s) { return vg_h(rawurlencode($s)); }\n"
                       "function vg_index() { $v = vg_q('index');\n"
                       "  return intval($v) == 1 ? '{WHOLE}' : '{BODY}' . vg_u($v) . '.{EXT}'; }\n"
                       "?>");
    d.preamble.replace(QStringLiteral("{WHOLE}"), whole);
    d.preamble.replace(QStringLiteral("{BODY}"), body);
    d.preamble.replace(QStringLiteral("{EXT}"), ext);
    d.imgAddress = QStringLiteral("<?php echo vg_u(vg_q('img')); ?>");
    d.imgText = QStringLiteral("<?php echo vg_h(vg_q('img')); ?>");
    d.width = QStringLiteral("<?php echo vg_h(vg_q('width')); ?>");
    d.height = QStringLiteral("<?php echo vg_h(vg_q('height')); ?>");
    d.index = QStringLiteral("<?php echo vg_index(); ?>");
    return d;
}

ServerDialect Asp() {
    const QString whole = ZuvuroHTML::OSize(ZuvuroFichiers::IndexName);
    const QString body = ZuvuroHTML::OSize(IndexBody());
    const QString ext = ZuvuroHTML::OSize(IndexExtension());
    ServerDialect d;
    d.preamble = QStringLiteral(
        "<%\n"
        "Function VgQ(k)\n  VgQ = Request.QueryString(k) & \"\"\nEnd Function\n"
        "Function VgH(s)\n  VgH = Replace(Server.HTMLEncode(s), \"'\", \"&#39;\")\n"
        "End Function\n"
        "Function VgU(s)\n  VgU = VgH(Replace(Server.URLEncode(s), \"+\", \"%20\"))\n"
        "End Function\n"
        "Function VgIndex()\n  Dim v\n  v = VgQ(\"index\")\n"
        "  VgIndex = \"{BODY}\" & VgU(v) & \".{EXT}\"\n"
        "  If IsNumeric(v) Then\n    If CDbl(v) = 1 Then VgIndex = \"{WHOLE}\"\n"
        "  End If\nEnd Function\n"
        "%>");
    d.preamble.replace(QStringLiteral("{WHOLE}"), whole);
    d.preamble.replace(QStringLiteral("{BODY}"), body);
    d.preamble.replace(QStringLiteral("{EXT}"), ext);
    d.imgAddress = QStringLiteral("<%= VgU(VgQ(\"img\")) %>");
    d.imgText = QStringLiteral("<%= VgH(VgQ(\"img\")) %>");
    d.width = QStringLiteral("<%= VgH(VgQ(\"width\")) %>");
    d.height = QStringLiteral("<%= VgH(VgQ(\"height\")) %>");
    d.index = QStringLiteral("<%= VgIndex() %>");
    return d;
}

QString Served(QString text, const ServerDialect &d) {
    text.replace(kImgAddress, d.imgAddress);
    text.replace(kImgText, d.imgText);
    text.replace(kWidth, d.width);
    text.replace(kHeight, d.height);
    text.replace(kIndex, d.index);
    return text;
}

} // namespace

void MakeAllHTML::WriteServerPage() {
    const bool php = ZuvuroHTML::ImagesInHTML == 2;
    const ServerDialect d = php ? Php() : Asp();
    Ref<FolderItem> file =
        MyHTMLFolder->Child(php ? QStringLiteral("images.php") : QStringLiteral("images.asp"));
    Ref<TextOutputStream> stream = ZuvuroHTML::CreatePageFile(file);
    stream.get(); // no page: a missing object for the step's handler

    const bool popup = ZuvuroStrings::PutTargetWindow == 2;
    const QString home = ZuvuroHTML::OSize(Dif_HTMLF_IdxF) + kIndex;
    QString navigation;
    if (popup)
        navigation =
            QStringLiteral("<P>") +
            ZuvuroHTML::HtmlLink(QStringLiteral("javascript:close()"),
                                 ZuvuroHTML::Htmlize(ZuvuroStrings::TextClose()), QString(),
                                 QString(), QString(), QString(), QString(), QString(), 0, true);
    else
        navigation =
            QStringLiteral("<P>") +
            ZuvuroHTML::HtmlLink(home, ZuvuroHTML::Htmlize(ZuvuroStrings::StringHome), QString(),
                                 QString(), QString(), QString(), QString(), QString(), 0, true) +
            QLatin1Char(' ');

    const QString picture = ZuvuroHTML::OSize(Dif_HTMLF_ImgF) + kImgAddress;
    QString click;
    if (popup) {
        click = QStringLiteral("javascript:close()");
    } else {
        switch (ZuvuroHTML::LinksOnImages) {
        case 3:
            click = home;
            break;
        case 4:
            click = picture;
            break;
        case 5:
            click = ZuvuroHTML::OSize(Dif_HTMLF_OrigF) + kImgAddress;
            break;
        case 6:
            click = ZuvuroHTML::PersonnalizedLink;
            break;
        default:
            break; // no neighbours on this page
        }
    }
    // The caption of the served picture, from what the query tells.
    QString caption;
    if (ZuvuroHTML::ImagesAndTextsInImage)
        caption += QStringLiteral("<br>") + kImgText;
    if (ZuvuroHTML::ImagesDimensionsInImage)
        caption += QStringLiteral("<br>") + kWidth + QLatin1Char('x') + kHeight;

    stream->WriteLine(d.preamble + QStringLiteral("<HTML>"));
    EcrireHEAD(stream, QString(), false, QString(), 0);
    stream->WriteLine(ZuvuroHTML::EcrireCouleurs(Dif_HTMLF_PictF));
    stream->WriteLine(QStringLiteral("<div align=\"center\">"));
    EcrireTitle(MyImagesFolder, stream, false, Dif_HTMLF_PictF);
    const int where = ZuvuroHTML::LinksInImageHTML;
    if (!popup && (where == 1 || where == 3))
        stream->WriteLine(Served(navigation, d) + QStringLiteral("</P>"));
    stream->WriteLine(
        Served(QStringLiteral("<P>") +
                   ZuvuroHTML::HtmlLink(click, caption, QString(), QString(), QString(), picture,
                                        kWidth, kHeight, ZuvuroHTML::ImagesBorder, true) +
                   QStringLiteral("</P>"),
               d));
    if (where == 2 || where == 3)
        stream->WriteLine(QStringLiteral("<P></P>") + Served(navigation, d) +
                          QStringLiteral("</P>"));
    EcrireSupport(stream, MyImagesFolder, false, Dif_HTMLF_PictF);
    stream->WriteLine(QStringLiteral("</div>"));
    stream->WriteLine(QStringLiteral("</BODY>"));
    stream->WriteLine(QStringLiteral("</HTML>"));
    stream->Close();
    file->SetMacCreator(ZuvuroStrings::Brows);
}
