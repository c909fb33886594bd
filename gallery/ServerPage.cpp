// The one server-side page ("images.php" or "images.asp") that shows any
// picture of the site from the query of its index pages: img, width, height
// and index. The request only chooses among the site's own pictures and
// index pages; every value is printed escaped, and a file name is
// percent-encoded where it becomes part of an address.
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"

#include <QStringList>
#include <algorithm>

namespace {

// Stand-ins that pass the attribute escaping of HtmlLink untouched and are
// then replaced by the server's code.
const QString kImgAddress = QStringLiteral("@@VG-IMG-ADDRESS@@");
const QString kImgText = QStringLiteral("@@VG-IMG-TEXT@@");
const QString kWidth = QStringLiteral("@@VG-WIDTH@@");
const QString kHeight = QStringLiteral("@@VG-HEIGHT@@");
const QString kIndex = QStringLiteral("@@VG-INDEX@@");
const QString kPreamble = QStringLiteral("@@VG-PREAMBLE@@");

struct ServerDialect {
    QString preamble;
    QString imgAddress, imgText, width, height, index;
};

// What the page needs to tell a request of its own site from any other:
// the names of the published pictures and the index pages there are.
struct SiteFacts {
    QStringList names;
    int pages = 1;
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

// The index page names go into the server's code percent-encoded, which
// leaves no quote, backslash or markup in them.
QString FillIndexNames(QString code, const SiteFacts &site) {
    code.replace(QStringLiteral("{WHOLE}"), ZuvuroHTML::OSize(ZuvuroFichiers::IndexName));
    code.replace(QStringLiteral("{BODY}"), ZuvuroHTML::OSize(IndexBody()));
    code.replace(QStringLiteral("{EXT}"), ZuvuroHTML::OSize(IndexExtension()));
    code.replace(QStringLiteral("{PAGES}"), Text::Str(site.pages));
    code.replace(QStringLiteral("{DIGITS}"), Text::Str(Text::Str(site.pages).length()));
    return code;
}

// A name as PHP's rawurlencode writes it: every UTF-8 byte but the
// unreserved characters as "%" and two capital hexadecimal digits. Pure
// ASCII without quotes, so it sits safely in a PHP string.
QString RawUrlEncode(const QString &name) {
    QString out;
    for (const char ch : name.toUtf8()) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~')
            out += QLatin1Char(char(c));
        else
            out += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// A name as a VBScript expression: printable ASCII in quotes, every other
// UTF-16 unit (and the quote) as ChrW, so the page's own encoding cannot
// change it.
QString VbString(const QString &name) {
    QStringList parts;
    QString run;
    for (const QChar ch : name) {
        const ushort u = ch.unicode();
        if (u >= 0x20 && u < 0x7F && u != '"') {
            run += ch;
            continue;
        }
        if (!run.isEmpty())
            parts << QLatin1Char('"') + run + QLatin1Char('"');
        run.clear();
        parts << QStringLiteral("ChrW(%1)").arg(u);
    }
    if (!run.isEmpty() || parts.isEmpty())
        parts << QLatin1Char('"') + run + QLatin1Char('"');
    return parts.join(QStringLiteral(" & "));
}

// The request chooses among the site's own pictures and index pages only:
// an img that is not a published name shows no picture, a width or height
// that is not a number is left empty, an index that is not the number of
// one of the index pages leads to the first one. What is printed is
// escaped, and every character outside ASCII becomes a character reference
// (the page is ISO-8859-1, the request UTF-8).
ServerDialect Php(const SiteFacts &site) {
    QStringList names;
    for (const QString &name : site.names)
        names << QLatin1Char('\'') + RawUrlEncode(name) + QLatin1Char('\'');
    ServerDialect d;
    d.preamble = FillIndexNames(
        QStringLiteral(
            "<?php\n"
            "$vg_names = array_map('rawurldecode', array({NAMES}));\n"
            "function vg_q($k) { return isset($_GET[$k]) && is_string($_GET[$k]) ? $_GET[$k] : ''; "
            "}\n"
            "function vg_h($s) {\n"
            "  $s = htmlspecialchars($s, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');\n"
            "  return preg_replace_callback('/[\\xC0-\\xF7][\\x80-\\xBF]*/', function ($m) {\n"
            "    $b = $m[0]; $n = strlen($b); $c = ord($b[0]) & (0xFF >> ($n + 1));\n"
            "    for ($i = 1; $i < $n; $i++) $c = ($c << 6) | (ord($b[$i]) & 0x3F);\n"
            "    return '&#' . $c . ';'; }, $s); }\n"
            "function vg_u($s) { return vg_h(rawurlencode($s)); }\n"
            "function vg_img() { global $vg_names; $v = vg_q('img');\n"
            "  return in_array($v, $vg_names, true) ? $v : ''; }\n"
            "function vg_num($k) { $v = vg_q($k);\n"
            "  return ctype_digit($v) && strlen($v) <= 6 ? $v : ''; }\n"
            "function vg_index() { $v = vg_num('index'); $n = $v === '' ? 0 : intval($v);\n"
            "  if ($n <= 1 || $n > {PAGES}) return '{WHOLE}';\n"
            "  return '{BODY}' . str_pad(strval($n), {DIGITS}, '0', STR_PAD_LEFT) . '.{EXT}'; }\n"
            "?>"),
        site);
    d.preamble.replace(QStringLiteral("{NAMES}"), names.join(QStringLiteral(", ")));
    d.imgAddress = QStringLiteral("<?php echo vg_u(vg_img()); ?>");
    d.imgText = QStringLiteral("<?php echo vg_h(vg_img()); ?>");
    d.width = QStringLiteral("<?php echo vg_num('width'); ?>");
    d.height = QStringLiteral("<?php echo vg_num('height'); ?>");
    d.index = QStringLiteral("<?php echo vg_index(); ?>");
    return d;
}

ServerDialect Asp(const SiteFacts &site) {
    QStringList names;
    for (const QString &name : site.names)
        names << VbString(name);
    ServerDialect d;
    // The request is read as UTF-8; everything the code prints is ASCII.
    d.preamble = FillIndexNames(
        QStringLiteral(
            "<%@ CodePage=65001 %>\n"
            "<%\n"
            "Dim VgNames\n"
            "VgNames = Array({NAMES})\n"
            "Function VgQ(k)\n  VgQ = Request.QueryString(k) & \"\"\nEnd Function\n"
            "Function VgH(s)\n"
            "  Dim i, c, r\n  r = \"\"\n"
            "  For i = 1 To Len(s)\n"
            "    c = AscW(Mid(s, i, 1))\n"
            "    If c < 0 Then c = c + 65536\n"
            "    If c > 126 Or c < 32 Or c = 38 Or c = 60 Or c = 62 Or c = 34 Or c = 39 "
            "Then\n"
            "      r = r & \"&#\" & c & \";\"\n"
            "    Else\n      r = r & Mid(s, i, 1)\n    End If\n"
            "  Next\n  VgH = r\nEnd Function\n"
            "Function VgU(s)\n  VgU = VgH(Replace(Server.URLEncode(s), \"+\", \"%20\"))\n"
            "End Function\n"
            "Function VgImg()\n  Dim v, k\n  v = VgQ(\"img\")\n  VgImg = \"\"\n"
            "  For Each k In VgNames\n    If StrComp(k, v, 0) = 0 Then VgImg = v\n"
            "  Next\nEnd Function\n"
            "Function VgNum(k)\n  Dim v, i\n  v = VgQ(k)\n  VgNum = \"\"\n"
            "  If Len(v) = 0 Or Len(v) > 6 Then Exit Function\n"
            "  For i = 1 To Len(v)\n"
            "    If InStr(\"0123456789\", Mid(v, i, 1)) = 0 Then Exit Function\n"
            "  Next\n  VgNum = v\nEnd Function\n"
            "Function VgIndex()\n  Dim v, n\n  v = VgNum(\"index\")\n"
            "  VgIndex = \"{WHOLE}\"\n"
            "  If v = \"\" Then Exit Function\n"
            "  n = CLng(v)\n"
            "  If n > 1 And n <= {PAGES} Then VgIndex = \"{BODY}\" & "
            "Right(String({DIGITS}, \"0\") & n, {DIGITS}) & \".{EXT}\"\n"
            "End Function\n"
            "%>"),
        site);
    d.preamble.replace(QStringLiteral("{NAMES}"), names.join(QStringLiteral(", ")));
    d.imgAddress = QStringLiteral("<%= VgU(VgImg()) %>");
    d.imgText = QStringLiteral("<%= VgH(VgImg()) %>");
    d.width = QStringLiteral("<%= VgNum(\"width\") %>");
    d.height = QStringLiteral("<%= VgNum(\"height\") %>");
    d.index = QStringLiteral("<%= VgIndex() %>");
    return d;
}

QString Served(QString text, const ServerDialect &d) {
    text.replace(kPreamble, d.preamble);
    text.replace(kImgAddress, d.imgAddress);
    text.replace(kImgText, d.imgText);
    text.replace(kWidth, d.width);
    text.replace(kHeight, d.height);
    text.replace(kIndex, d.index);
    return text;
}

// The server runs whatever stands between "<?" and "?>" (or "<%" and "%>"):
// only the page's own fragments may. A text of the settings that holds such
// an opening (a title taken from a folder's name) is shown as text instead.
QString Disarmed(QString text) {
    text.replace(QStringLiteral("<?"), QStringLiteral("&lt;?"));
    text.replace(QStringLiteral("<%"), QStringLiteral("&lt;%"));
    return text;
}

QString AsciiOnly(const QString &text) {
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80)
            out += QChar(char16_t(c));
        else
            out += QStringLiteral("&#%1;").arg(uint(c));
    }
    return out;
}

} // namespace

void MakeAllHTML::WriteServerPage() {
    const bool php = ZuvuroHTML::ImagesInHTML == IndexLayout::PHPPage;
    SiteFacts site;
    for (int i = 0; i <= z; ++i)
        site.names << MyImgFiles(i)->Chemin->Name();
    site.pages = std::max(1, NumberPages);
    const ServerDialect d = php ? Php(site) : Asp(site);
    Ref<FolderItem> file =
        MyHTMLFolder->Child(php ? QStringLiteral("images.php") : QStringLiteral("images.asp"));
    Ref<TextOutputStream> stream = ZuvuroHTML::CreatePageFile(file);
    stream.get(); // no page: a missing object for the step's handler
    // Every line is disarmed and then given its server code. The head text
    // is the user's own markup for every page and is written as it stands.
    const QString headLine =
        (ZuvuroStrings::HTMLinEntetePiedPage ? ZuvuroHTML::HeadHead
                                             : ZuvuroHTML::Htmlize(ZuvuroHTML::HeadHead)) +
        stream->Delimiter;
    // The ASP page is read by the server as UTF-8 (so that the request is),
    // so it holds no byte above ASCII: every other character is written as
    // a character reference.
    stream->Encoder = [encode = stream->Encoder, d, headLine, php](const QString &text) {
        const QString served = Served(text == headLine ? text : Disarmed(text), d);
        return encode(php ? served : AsciiOnly(served));
    };

    const bool popup = ZuvuroStrings::PutTargetWindow == LinkTarget::Script;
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
            if (!ZuvuroHTML::IsScriptAddress(ZuvuroHTML::PersonnalizedLink))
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

    stream->WriteLine(kPreamble + QStringLiteral("<HTML>"));
    EcrireHEAD(stream, QString(), false, QString(), 0);
    stream->WriteLine(ZuvuroHTML::EcrireCouleurs(Dif_HTMLF_PictF));
    stream->WriteLine(QStringLiteral("<div align=\"center\">"));
    EcrireTitle(MyImagesFolder, stream, false, Dif_HTMLF_PictF);
    const auto where = LinkPlaces(ZuvuroHTML::LinksInImageHTML);
    if (!popup && LinksAbove(where))
        stream->WriteLine(navigation + QStringLiteral("</P>"));
    stream->WriteLine(QStringLiteral("<P>") +
                      ZuvuroHTML::HtmlLink(click, caption, QString(), QString(), QString(), picture,
                                           kWidth, kHeight, ZuvuroHTML::ImagesBorder, true) +
                      QStringLiteral("</P>"));
    if (LinksBelow(where))
        stream->WriteLine(QStringLiteral("<P></P>") + navigation + QStringLiteral("</P>"));
    EcrireSupport(stream, MyImagesFolder, false, Dif_HTMLF_PictF);
    stream->WriteLine(QStringLiteral("</div>"));
    EndPage(stream, file);
}
