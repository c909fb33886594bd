#pragma once
#include "core/settings/SettingsModes.h"
#include "framework/graphics/Color.h"

#include <QString>

// Settings model, module ZuvuroHTML: the gallery settings of the page text,
// colours and picture pages. The page-writing helpers of the module
// (Htmlize, Color2HTMLColor...) belong to the gallery writer.
namespace ZuvuroHTML {

extern QString HeadHead; // extra text in every page's head
extern QString Entete;   // header after the BODY tag
extern QString PiedPage; // footer before the end of the BODY
extern Color ColorTitle;
extern Color ColorHTML;      // BGCOLOR
extern Color ColorTEXT;      // TEXT
extern Color ColorLink;      // LINK
extern Color ColorLinkVisit; // VLINK
extern Color ColorLinkActif; // ALINK
extern int LinksInImageHTML; // a LinkPlaces (SettingsModes.h): 0 none, 1 top, 2 bottom, 3 both
extern int LinksOnImages;    // 0 nothing ... 6 custom link
extern QString PersonnalizedLink;
extern int CellPadding;
extern int CellSpacing;
extern ModeSetting<IndexLayout> ImagesInHTML;
extern bool TitleInImage;
extern int ImagesBorder;
extern bool PutDescriptionInImage;
extern bool ImagesAndTextsInImage;
extern bool ImagesDimensionsInImage;
extern bool FilesSizesInImage;
extern bool InsertTextWhenNoImage;
extern bool BackPlaneFixed;
extern bool Support; // preference: index pages end with the badge

} // namespace ZuvuroHTML
