/*
 * Gives storage to the page text, colour and picture-page settings that the header declares
 * extern, as plain globals without locking.
 */
#include "core/settings/ZuvuroHTML.h"

// The zero state: nothing here is a default; see Defaults.cpp.
namespace ZuvuroHTML {

QString HeadHead;
QString Entete;
QString PiedPage;
Color ColorTitle;
Color ColorHTML;
Color ColorTEXT;
Color ColorLink;
Color ColorLinkVisit;
Color ColorLinkActif;
// Zero is a real choice, no links, so it doesn't show whether defaults were loaded.
int LinksInImageHTML = 0;
int LinksOnImages = 0;
QString PersonnalizedLink;
int CellPadding = 0;
int CellSpacing = 0;
ModeSetting<IndexLayout> ImagesInHTML = IndexLayout::PictureFiles;
bool TitleInImage = false;
int ImagesBorder = 0;
bool PutDescriptionInImage = false;
bool ImagesAndTextsInImage = false;
bool ImagesDimensionsInImage = false;
bool FilesSizesInImage = false;
bool InsertTextWhenNoImage = false;
bool BackPlaneFixed = false;
bool Support = false;

} // namespace ZuvuroHTML
