#pragma once
#include "framework/core/Ref.h"
#include "framework/graphics/Color.h"

#include <QByteArray>
#include <QString>

class FolderItem;
class TextOutputStream;

// The pieces of HTML that every page writer of the gallery (and the HTML
// preview) puts into its lines, and the file names of the generated pages.
// The module's settings live in core/settings/ZuvuroHTML.h.
namespace ZuvuroHTML {

// --- texts ------------------------------------------------------------------

// Element text: the accented letters of French and "&" become named entities;
// everything else, markup included, is copied (titles and headers typed in
// the settings may carry HTML of their own). Gives way once per character.
QString Htmlize(const QString &text);

// Text that comes with the pictures -- a description line, a file name --
// shown as text: Htmlize, and "<" and ">" as references too, so that no such
// text can open a tag or a script in the page.
QString HtmlizeText(const QString &text);

// An attribute value (title, alt, name, href...): "&", "<", ">", '"' and "'"
// become references, so no text can leave its quotes. Letters are kept; the
// page encoder takes care of those outside ISO-8859-1.
QString HtmlAttribute(const QString &text);

// A relative address or file name for HREF and SRC: ".", "/", ":", digits
// and ASCII letters stay, every other byte of the text's UTF-8 form becomes
// "%" and two capital hexadecimal digits (the file names on disk are UTF-8,
// so that is what reaches them). Gives way once per character.
QString OSize(const QString &text);

// True for an address that a browser runs as a script ("javascript:" in any
// case, after the blanks and control characters a browser skips). The custom
// link of the picture pages is stored as typed, and such a link is never
// written into a page.
bool IsScriptAddress(const QString &address);

// The link markup: an anchor to target (none when empty) holding a picture
// (none when picture is empty) and then linkText, optionally closed with
// "</A>". target, title, picture, width and height are attribute values and
// are escaped here; linkText and extraAttributes are markup and go in as
// they are. The fourth argument is not read.
QString HtmlLink(const QString &target, const QString &linkText, const QString &title,
                 const QString &unused, const QString &extraAttributes, const QString &picture,
                 const QString &width, const QString &height, int border, bool close);

// Six capital hexadecimal digits, red first, without "#".
QString Color2HTMLColor(const Color &c);

// The opening BODY tag with the background (from prefix, the address of the
// site's files folder, "" or ending with "/") and the page colours.
QString EcrireCouleurs(const QString &prefix);
// The same tag for a background address given whole (escaped for an
// address; empty for none).
QString BodyTag(const QString &background);

// The bytes of a page: ISO-8859-1, as the pages declare; a character outside
// it is written as a numeric character reference. Control characters other
// than tab and the line endings (a NUL in a descriptions file, say) never
// reach a page: they are left out.
QByteArray EncodePageText(const QString &text);

// A new page file at file, written through EncodePageText. Nil when the file
// cannot be created. A link where the page goes is neither written through
// nor replaced: PlaceRefusedException names it and where it leads, and the
// run stops.
Ref<TextOutputStream> CreatePageFile(const Ref<FolderItem> &file);

// --- page file names ----------------------------------------------------------

// number padded with "0" to as many characters as largest has; never cut.
QString NumeroIndex(int largest, int number);
// The file name of the index page whose number text is pageNumber: IndexName
// for page 1 and for the empty number (a single page), else IndexName's body,
// the number text, "." and IndexName's extension.
QString NumeroteIndex(const QString &pageNumber);
// The picture page of a file name: the name before its first "." + ".html"
// (the whole name when it has no dot or begins with one).
QString NewNameHTML(const QString &fileName);
// StringSlideshow + position padded to the digits of last + ".html".
QString NewNameSlideshowHTML(int position, int last);

// --- the texts of the link choices in the settings drawer ----------------------
QString StaticPutImagesInNone();
QString StaticPutImagesInHTML();
QString StaticPutImagesInPHP();
QString StaticPutImagesInASP();
QString StaticLinksInImageHTML();
QString StaticNone();
QString StaticLinksHaut();
QString StaticLinksBas();
QString StaticBothLinks();
QString StaticLinksOnImages();
QString StaticLinkToPrevious();
QString StaticLinkToNext();
QString StaticLinkToHome();
QString StaticLinkToImage();
QString StaticLinkToOriginal();
QString PrecedentHTML();
QString SuivantHTML();

} // namespace ZuvuroHTML
