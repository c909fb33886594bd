/*
 * Turns texts, addresses, colours and settings into the pieces of HTML that the page writers join
 * into lines, and supplies the names and the output streams of the pages. Escaping comes in
 * layers: OSize percent-encodes an address, HtmlLink and BodyTag pass it through HtmlAttribute,
 * and EncodePageText, set on the stream by CreatePageFile, turns the finished lines into bytes.
 * Nothing is kept here between calls; what varies beyond the arguments comes from the settings.
 * Htmlize and OSize give way as they walk a text, so a setting may change between two calls made
 * for the same page.
 */
#include "gallery/HTMLHelpers.h"

#include "core/images/OutputFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroLogic.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

namespace ZuvuroHTML {

namespace {

// A small letter and its entity name without "&" and ";". EntityOf derives the capital form from
// the same row, so the table needs small letters only.
struct Entity {
    char16_t letter;
    const char *name;
};

// In the order the letters are tested; a capital letter takes the entity of
// its own capital form, never the small letter's.
constexpr Entity kEntities[] = {
    {u'é', "eacute"}, {u'è', "egrave"}, {u'ê', "ecirc"},  {u'ë', "euml"},   {u'à', "agrave"},
    {u'ä', "auml"},   {u'â', "acirc"},  {u'ç', "ccedil"}, {u'ù', "ugrave"}, {u'û', "ucirc"},
    {u'ü', "uuml"},   {u'î', "icirc"},  {u'ï', "iuml"},   {u'ì', "igrave"}, {u'ö', "ouml"},
    {u'ô', "ocirc"},  {u'ò', "ograve"},
};

// An empty answer means that the character has no entity and is to be copied. "É" differs from "é"
// in the first row but equals its capital, so "eacute" becomes "Eacute" and the answer is
// "&Eacute;".
QString EntityOf(QChar c) {
    for (const Entity &e : kEntities) {
        if (c == QChar(e.letter))
            return QLatin1Char('&') + QLatin1String(e.name) + QLatin1Char(';');
        if (c == QChar(e.letter).toUpper()) {
            QString name = QLatin1String(e.name);
            // Only the first letter is raised: entity names are case-sensitive, and "EACUTE" would
            // name nothing.
            name[0] = name[0].toUpper();
            return QLatin1Char('&') + name + QLatin1Char(';');
        }
    }
    // An entity already in the text is escaped again ("&eacute;" gives "&amp;eacute;"), so a text
    // may pass through here once only.
    if (c == QLatin1Char('&'))
        return QStringLiteral("&amp;");
    return {};
}

// The first range runs through the ASCII codes ".", "/", the ten digits and ":". "-" lies just
// before it, so OSize writes it as "%2D"; the bytes of a letter outside ASCII are 0x80 or more and
// fall outside all three ranges.
bool KeptInAddress(uchar b) {
    return (b >= '.' && b <= ':') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// The mask keeps the value within 0 to 255, so its hexadecimal text has two digits at most before
// B2BB gets it.
QString Two(int v) {
    return ZuvuroLogic::B2BB(Text::Hex(v & 0xFF));
}

// The number of characters of the decimal text of n, sign included.
int DecimalWidth(int n) {
    return Text::Str(n).length();
}

} // namespace

QString Htmlize(const QString &text) {
    // text may be a setting that a worker assigns while this gives way (the
    // folder reader sets the page title): the characters walked are those of
    // a copy, which keeps them alive.
    const QString kept = text;
    QString out;
    out.reserve(kept.size());
    for (QChar c : kept) {
        const QString entity = EntityOf(c);
        if (entity.isEmpty())
            out += c;
        else
            out += entity;
        GiveWay();
    }
    return out;
}

QString HtmlizeText(const QString &text) {
    // Htmlize must come first: run after the replacements, it would turn the "&" of "&lt;" into
    // "&amp;" and the page would show the reference itself.
    QString out = Htmlize(text);
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

QString HtmlAttribute(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The references go into out while the walk goes over text, so none is escaped twice. An
        // address such as "a.php?x=1&y=2" becomes "a.php?x=1&amp;y=2", which the browser reads
        // back as the first form.
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// "my-pic é.jpg" gives "my%2Dpic%20%C3%A9.jpg". A "%" is encoded too, as "%25", so an address must
// come through here once only.
QString OSize(const QString &given) {
    // As in Htmlize: a copy, which a worker that assigns the setting given
    // while this gives way changes not.
    const QString text = given;
    QString out;
    out.reserve(text.size());
    // One character at a time, so that a character's bytes stay together and
    // the writer gives way once per character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        // A character beyond U+FFFF takes two QChars, and half a pair has no UTF-8 form of its
        // own. The pair is converted together, and ++i steps over its second half.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            one += text[++i];
        const QByteArray bytes = one.toUtf8();
        for (char ch : bytes) {
            // char may be signed; without the cast a byte such as 0xC3 would be negative and the
            // range tests and the hexadecimal text would go wrong.
            const uchar b = uchar(ch);
            if (KeptInAddress(b))
                out += QLatin1Char(char(b));
            else
                out += QLatin1Char('%') + Two(b);
        }
        GiveWay();
    }
    return out;
}

// Gathers the first 11 characters that count, the length of "javascript:", and compares them
// without regard to case. " Java", a tab and "Script:x" give "JavaScript:" and so true; a shorter
// address can't match.
bool IsScriptAddress(const QString &address) {
    // Browsers drop leading blanks and control characters, and tabs and line
    // breaks anywhere, before they read the scheme.
    QString scheme;
    for (const QChar c : address) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        // Only while nothing is gathered yet: a blank further on is kept, so "java script:" is no
        // match.
        if (scheme.isEmpty() && c.unicode() <= 0x20)
            continue;
        scheme += c;
        if (scheme.size() >= 11)
            break;
    }
    return scheme.compare(QLatin1String("javascript:"), Qt::CaseInsensitive) == 0;
}

QString HtmlLink(const QString &target, const QString &linkText, const QString &title,
                 const QString &unused, const QString &extraAttributes, const QString &picture,
                 const QString &width, const QString &height, int border, bool close) {
    (void)unused;
    QString out;
    if (!target.isEmpty()) {
        out += QStringLiteral("<A HREF=\"") + HtmlAttribute(target) + QLatin1Char('"');
        // extraAttributes follows the closing quote directly, so it must begin with a blank, as "
        // target=\"_blank\"" does.
        if (!extraAttributes.isEmpty())
            out += extraAttributes;
        if (!title.isEmpty())
            out += QStringLiteral(" title=\"") + HtmlAttribute(title) + QLatin1Char('"');
        else
            out += QStringLiteral(" title=\" \"");
        out += QLatin1Char('>');
    }
    if (!picture.isEmpty()) {
        out += QStringLiteral("<IMG");
        // An empty or "0" size is left out, and the browser then takes the picture's own size.
        if (!width.isEmpty() && width != QLatin1String("0"))
            out += QStringLiteral(" width=\"") + HtmlAttribute(width) + QLatin1Char('"');
        if (!height.isEmpty() && height != QLatin1String("0"))
            out += QStringLiteral(" height=\"") + HtmlAttribute(height) + QLatin1Char('"');
        out += QStringLiteral(" SRC=\"") + HtmlAttribute(picture) + QLatin1Char('"');
        out += QStringLiteral(" border=\"") + Text::Str(border) + QLatin1Char('"');
        if (!title.isEmpty())
            out += QStringLiteral(" alt=\"") + HtmlAttribute(title) + QLatin1Char('"');
        out += QLatin1Char('>');
    }
    out += linkText;
    // Depends on close alone, not on target: a caller that passes false writes the end of the
    // anchor itself, as WriteThumbnailCell does.
    if (close)
        out += QStringLiteral("</A>");
    return out;
}

// Red 255, green 128 and blue 0 give "FF8000"; BodyTag puts the "#" before it.
QString Color2HTMLColor(const Color &c) {
    return Two(c.Red) + Two(c.Green) + Two(c.Blue);
}

QString EcrireCouleurs(const QString &prefix) {
    const QString back = ZuvuroFichiers::BackPlaneName;
    // The address is percent-encoded here because BodyTag only escapes it as an attribute value. A
    // "none" name gives the empty address, hence no background attribute.
    return BodyTag(ZuvuroStrings::IsNoneName(back) ? QString() : OSize(prefix + back));
}

// Each colour has a switch of its own; one that is off leaves its attribute out, so the browser's
// colour stays. The fixed background is asked for only along with a background.
QString BodyTag(const QString &background) {
    QString out = QStringLiteral("<BODY");
    if (!background.isEmpty()) {
        out += QStringLiteral(" background=\"") + HtmlAttribute(background) + QLatin1Char('"');
        if (BackPlaneFixed)
            out += QStringLiteral(" bgproperties=\"fixed\"");
    }
    if (ZuvuroStrings::PutColorhtml)
        out += QStringLiteral(" BGCOLOR=\"#") + Color2HTMLColor(ColorHTML) + QLatin1Char('"');
    if (ZuvuroStrings::PutColorText)
        out += QStringLiteral(" TEXT=\"#") + Color2HTMLColor(ColorTEXT) + QLatin1Char('"');
    if (ZuvuroStrings::PutColorLien)
        out += QStringLiteral(" LINK=\"#") + Color2HTMLColor(ColorLink) + QLatin1Char('"');
    if (ZuvuroStrings::PutColorLienVisit)
        out += QStringLiteral(" VLINK=\"#") + Color2HTMLColor(ColorLinkVisit) + QLatin1Char('"');
    if (ZuvuroStrings::PutColorLienActif)
        out += QStringLiteral(" ALINK=\"#") + Color2HTMLColor(ColorLinkActif) + QLatin1Char('"');
    out += QLatin1Char('>');
    return out;
}

QByteArray EncodePageText(const QString &text) {
    QByteArray out;
    out.reserve(text.size());
    // Whole code points, so that a surrogate pair becomes one reference: U+1F600 gives
    // "&#128512;", not two halves.
    const QList<uint> codes = text.toUcs4();
    for (uint code : codes) {
        const bool control = (code < 0x20 && code != '\t' && code != '\n' && code != '\r') ||
                             (code >= 0x7F && code < 0xA0);
        if (control)
            continue;
        // ISO-8859-1 bytes equal the first 256 code points: "é" is the byte 0xE9, while "œ", code
        // 339, becomes "&#339;".
        if (code <= 0xFF)
            out += char(code);
        else
            out += "&#" + QByteArray::number(code) + ';';
    }
    return out;
}

Ref<TextOutputStream> CreatePageFile(const Ref<FolderItem> &file) {
    // The user's own link (to a page elsewhere, or to anything at all) is
    // told, never silently followed or taken away.
    if (file->IsLink())
        throw PlaceRefusedException(ZuvuroFichiers::LinkInTheWayText(file->NativePath()));
    Ref<TextOutputStream> stream = file->CreateTextFile(Files::ReplacementFile::Links::Refuse);
    // Also one put there just now: the page is never written through it.
    if (!stream && file->IsLink())
        throw PlaceRefusedException(ZuvuroFichiers::LinkInTheWayText(file->NativePath()));
    // Set before the caller can write a line, so the whole page goes through one encoding. A nil
    // stream is handed back for the caller to test.
    if (stream)
        stream->Encoder = EncodePageText;
    return stream;
}

// --- page file names

QString NumeroIndex(int largest, int number) {
    // With largest 12 and number 3 the widths are 2 and 1: one zero, "03".
    const int zeros = DecimalWidth(largest) - DecimalWidth(number);
    return ZuvuroStrings::StringOf(QStringLiteral("0"), zeros) + Text::Str(number);
}

QString NumeroteIndex(const QString &pageNumber) {
    const QString name = ZuvuroFichiers::IndexName;
    // A single page has no number; its name is the one the settings give, as
    // it stands (also when it holds several dots or none).
    if (pageNumber.isEmpty() || static_cast<long long>(Text::Val(pageNumber)) == 1)
        return name;
    // The body ends at the first dot and the extension starts after the last: "index.html" with
    // "03" gives "index03.html", and "a.b.html" with "2" gives "a2.html".
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString body = dot < 0 ? name : name.left(dot);
    const int last = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = last < 0 ? QString() : name.mid(last + 1);
    return body + pageNumber + QLatin1Char('.') + extension;
}

QString NewNameHTML(const QString &fileName) {
    const int dot = fileName.indexOf(QLatin1Char('.'));
    // Covers no dot (-1) and a leading one (0): ".jpg" gives ".jpg.html" rather than a bare
    // ".html". Names that differ only after their first dot, "a.jpg" and "a.png", give the same
    // page name.
    if (dot <= 0)
        return fileName + QStringLiteral(".html");
    return fileName.left(dot) + QStringLiteral(".html");
}

QString NewNameSlideshowHTML(int position, int last) {
    // A negative last would count its sign as a digit, so one digit is taken. Position 7 of last
    // 120 gives "007".
    const int digits = last <= 0 ? 1 : DecimalWidth(last);
    const int zeros = digits - DecimalWidth(position);
    return ZuvuroStrings::StringSlideshow + ZuvuroStrings::StringOf(QStringLiteral("0"), zeros) +
           Text::Str(position) + QStringLiteral(".html");
}

// --- the texts of the link choices

#define VG_HTML_TEXT(name)                                                                         \
    QString name() {                                                                               \
        return Localization::GetLocalizedString(QStringLiteral("ZuvuroHTML." #name));              \
    }
// Each line defines the function of that name, which looks up the key "ZuvuroHTML." plus the name
// at every call. Renaming a function therefore changes the key it asks for.
VG_HTML_TEXT(StaticPutImagesInNone)
VG_HTML_TEXT(StaticPutImagesInHTML)
VG_HTML_TEXT(StaticPutImagesInPHP)
VG_HTML_TEXT(StaticPutImagesInASP)
VG_HTML_TEXT(StaticLinksInImageHTML)
VG_HTML_TEXT(StaticNone)
VG_HTML_TEXT(StaticLinksHaut)
VG_HTML_TEXT(StaticLinksBas)
VG_HTML_TEXT(StaticBothLinks)
VG_HTML_TEXT(StaticLinksOnImages)
VG_HTML_TEXT(StaticLinkToPrevious)
VG_HTML_TEXT(StaticLinkToNext)
VG_HTML_TEXT(StaticLinkToHome)
VG_HTML_TEXT(StaticLinkToImage)
VG_HTML_TEXT(StaticLinkToOriginal)
VG_HTML_TEXT(PrecedentHTML)
VG_HTML_TEXT(SuivantHTML)
#undef VG_HTML_TEXT

} // namespace ZuvuroHTML
