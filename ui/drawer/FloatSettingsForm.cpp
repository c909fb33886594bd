// The settings drawer's form: the window and its 217 controls. The frame's
// reveal bar and page buttons come first, then the page panel and its eight
// pages, each written in the order the page shows its controls (top to
// bottom, and left to right along a row), which is also the order Tab
// follows; the settings-set bar below the pages comes last. Controls on the
// pages are children of "TabPanelSection" with drawer coordinates.
#include "framework/core/LocalizedText.h"
#include "framework/forms/FormBuilder.h"
#include "framework/forms/FormRows.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/EditField.h"
#include "framework/ui/EditFieldChiifres.h"
#include "framework/ui/PagePanel.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/UpDownArrows.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/drawer/FoldersPage.h"
#include "ui/drawer/HtmlPage.h"
#include "ui/drawer/ImagePage.h"
#include "ui/drawer/IndexPage.h"
#include "ui/drawer/MoviePage.h"
#include "ui/drawer/PluginsPage.h"
#include "ui/drawer/ToolsPage.h"
#include "ui/drawer/WatermarkPage.h"
#include "ui/drawer/WatermarkPreview.h"

#include <QWidget>

namespace {

using Forms::CheckRow;
using Forms::Key;
using Forms::Kind;
using Forms::LabelRow;
using Forms::On;
using Forms::OnPart;
using Forms::Setting;

// The small "..." buttons beside the fields.
const auto SmallButton = Forms::Setup<BevelButton>([](BevelButton &b) {
    // A push button springs back after the click and holds no state of its own, unlike the sticky
    // type of the page buttons. That suits a button whose whole effect lies in its handler: it
    // opens an editor or a folder choice and has nothing to show afterwards.
    b.SetButtonType(BevelButton::TypePush);
    b.SetBevel(BevelButton::SmallBevel);
    b.SetCaptionAlign(BevelButton::AlignCentre);
    b.SetCaptionPlacement(BevelButton::PlacementNormal);
    // The button is passed over as a focus target, so the keyboard goes to the field beside it.
    // Its row still sits in the page's run and takes part in the order of the rows, so it should
    // stay directly after its field.
    b.SetAcceptFocus(false);
});
// The save and remove buttons of the settings-set bar: an icon alone.
const auto IconButton = Forms::Setup<BevelButton>([](BevelButton &b) {
    b.SetButtonType(BevelButton::TypePush);
    b.SetBevel(BevelButton::SmallBevel);
    // The rows that use this setup, the save and remove buttons, give no Text. That is why no
    // caption placement is chosen here, as it is for the other two kinds of captioned button. What
    // the button does is told by its HelpTag alone, so a new row with this setup needs one.
    b.SetCaptionAlign(BevelButton::AlignCentre);
    b.SetIconAlign(1);
    b.SetAcceptFocus(false);
});
// The bar across the top that names the open folder, flush left.
const auto RevealBar = Forms::Setup<BevelButton>([](BevelButton &b) {
    b.SetButtonType(BevelButton::TypePush);
    b.SetBevel(BevelButton::SmallBevel);
    // The caption begins with "Folder : " and names a folder, so its length changes. Flush left
    // keeps the beginning of the caption in one place, where a centred caption would shift with
    // each new name.
    b.SetCaptionAlign(BevelButton::AlignFlushLeft);
    b.SetAcceptFocus(false);
});
// A page button: an icon over its centred caption, staying pressed.
const auto PageButton = Forms::Setup<BevelButton>([](BevelButton &b) {
    // A sticky button stays down after a click, so the row of eight can show which page is open. A
    // click therefore changes the look of the button as well as running BevelSettings_Action, and
    // code that changes the page by another way must bring the buttons into line itself.
    b.SetButtonType(BevelButton::TypeSticky);
    b.SetBevel(BevelButton::NoBevel);
    b.SetCaptionAlign(BevelButton::AlignCentre);
    b.SetCaptionPlacement(BevelButton::PlacementBelow);
    b.SetIconAlign(2);
    b.SetAcceptFocus(false);
});
// Page button i, across the top: its page's name as caption and help tag.
FormRow PageButtonRow(int index, const FormText &name, const char *icon) {
    // The eight buttons share one name and are told apart by Index, which BevelSettings_Action
    // receives as its argument. The places tile the top exactly: button 0 starts at x = 0 and
    // button 7 at 36 * 7 = 252, ending at 288, the width of the window. From top to bottom, the
    // reveal bar ends at -1 + 16 = 15, where the buttons begin, and these end at 15 + 48 = 63,
    // where the page panel begins. A ninth button, or another height, means changing those numbers
    // together.
    return {.Name = "BevelSettings",
            .Index = index,
            .Kind = Kind<FloatSettingsBevelSettings>(),
            .Place = {36 * index, 15, 36, 48},
            .Text = name,
            .HelpTag = name,
            .Icon = icon,
            .Font = {.Family = "arial", .Size = 8},
            .Handlers = {On(&BevelButton::Action, &FloatSettingsWindow::BevelSettings_Action)},
            .Setup = PageButton};
}
// The handlers that several controls share, each learning from the control
// which setting it stands for.
const FormHandler EditsItsText = Forms::OnPartControl<&FloatSettingsWindow::Html>(
    &BevelButton::Action, &HtmlPage::EditText_Action);
// Six rows of the folders page share this handler. They differ in name and place alone and carry
// no setting, so what tells SelectFolder_Action which folder is meant has to come from the button
// itself. Renaming one of these buttons, or adding a seventh, therefore needs a look at
// FoldersPage. The index page's name is not a folder, and its button has a handler of its own.
const FormHandler ChoosesItsFolder = Forms::OnPartControl<&FloatSettingsWindow::Folders>(
    &BevelButton::Action, &FoldersPage::SelectFolder_Action);
// Shared by the five colour swatches of the HTML page. Their rows, made by HtmlSwatchRow, name no
// setting, so the method must work out the colour from the control it is given. The swatches of
// the plugins page differ here: their rows do name the setting.
const FormHandler HtmlSwatchClick = Forms::OnPartControl<&FloatSettingsWindow::Html>(
    &Canvas::MouseDown, &HtmlPage::Swatch_MouseDown);
// The canvas has no content of its own, so this handler supplies what is seen in the swatch. It
// must find the same colour for a control as HtmlSwatchClick does, or a click would change one
// colour while the swatch showed another.
const FormHandler HtmlSwatchPaint =
    Forms::OnPartControl<&FloatSettingsWindow::Html>(&Canvas::Paint, &HtmlPage::Swatch_Paint);
// Shared by the title colour and the banner background colour. Both rows carry a Setting with the
// Custom encoding, which ties the canvas to its setting by name while the drawing and the choosing
// of the colour stay with these two handlers.
const FormHandler TitleSwatchClick = Forms::OnPartControl<&FloatSettingsWindow::Plugins>(
    &Canvas::MouseDown, &PluginsPage::Swatch_MouseDown);
const FormHandler TitleSwatchPaint =
    Forms::OnPartControl<&FloatSettingsWindow::Plugins>(&Canvas::Paint, &PluginsPage::Swatch_Paint);

// The movie's time per picture, from half a second to ten in steps of a
// half, written as the language writes numbers ("0.5", "0,5").
std::vector<FormText> HalfSeconds() {
    // The texts are finished here, in the language in force when the table is built, whereas most
    // other rows hold a key. After a change of language the list must be built again to get the
    // right decimal sign.
    std::vector<FormText> rows;
    // Counting whole halves keeps the steps exact, with no sum of fractions to drift, and makes
    // the last value certain. The first pass gives 1 * 0.5 = 0.5 for row 0, the third 1.5 for row
    // 2, and the twentieth 10 for row 19, so row r stands for (r + 1) / 2 seconds. The movie's
    // duration is bound by row, so another step or another first value would give a new meaning to
    // rows that are already saved.
    for (int halves = 1; halves <= 20; ++halves)
        rows.emplace_back(Localization::Locale().toString(halves * 0.5));
    return rows;
}

// A small "..." button beside its field.
FormRow EllipsisRow(const char *name, FormPlace place, FormHandler action) {
    // The action comes in by value, so a shared handler such as EditsItsText is copied for the
    // call and remains whole for the next row; the move takes from that copy. The row names its
    // own small font, because the three dots must fit a button 13 by 13, and so does not depend on
    // the font given to the page's run.
    return {.Name = name,
            .Kind = Kind<BevelButton>(),
            .Place = place,
            .Text = "...",
            .Font = {.Family = "System", .Size = 8},
            .Handlers = {std::move(action)},
            .Setup = SmallButton};
}
// The settings-set pop-up has no label beside it; a screen reader names it.
const auto SpokenAsSettingsSet = Forms::Setup<PopupMenu>([](PopupMenu &p) {
    // The name is set on the widget under the control, so this setup can run only once that widget
    // exists. The text is looked up at that moment, with the English words as the fallback, and is
    // not looked up again: a later change of language needs the setup to run again.
    p.Widget()->setAccessibleName(
        Localization::GetLocalizedString("ZuvuroStrings.SpokenSettingsSet", "Settings template"));
});
// Used by the one field that takes the new name for the pictures on the tools page. The limit
// belongs to the field, so text that reaches the renaming by another way is not held to 31
// characters by it.
const auto Limit31 = Forms::Setup<EditField>([](EditField &e) { e.SetLimitText(31); });
// A creator code: four characters, centred.
const auto CreatorField = Forms::Setup<EditField>([](EditField &e) {
    // The length matches the pop-up beside the field, whose six rows each begin with a code of
    // four characters, as in "GKON (Graphic Converter)". A longer code could not be typed here,
    // and a shorter one remains possible, since this sets an upper limit and no lower one.
    e.SetLimitText(4);
    e.SetTextAlign(EditField::AlignCenter);
});
// A colour swatch takes no focus and is painted whole each time; a click
// opens the colour picker, so a screen reader hears a button.
const auto Swatch = Forms::Setup<Canvas>([](Canvas &c) {
    // These setups are shared by swatches on three pages, so a change here reaches the HTML,
    // plugins and watermark pages alike. Without the focus a swatch is worked by the mouse,
    // through the MouseDown handler in its row.
    c.SetAcceptFocus(false);
    c.SetEraseBackground(true);
    c.SetHeardAsButton(true);
});
// The setup of the watermark preview. It matches Swatch but is not announced as a button, because
// its row has a Paint handler and no MouseDown: a click on the preview does nothing, and calling
// it a button would mislead the listener.
const auto PreviewCanvas = Forms::Setup<Canvas>([](Canvas &c) {
    c.SetAcceptFocus(false);
    c.SetEraseBackground(true);
});
// The page texts that the multi-line editor may give several lines.
const auto KeepsLineBreaks =
    Forms::Setup<EditField>([](EditField &e) { e.SetKeepsLineBreaks(true); });
// The drawer's labels, fields and pop-ups.
const FormFont LabelFont = {.Family = "System", .Size = 10};

// The bold title over a part of a page.
FormRow HeadingRow(const char *name, FormPlace place, FormText text) {
    // The row starts as an ordinary label, so a heading keeps whatever LabelRow gives a label, and
    // just the font differs. The text is moved on, so it must not be read again below this line.
    FormRow row = Forms::LabelRow(name, place, std::move(text));
    // The whole font is replaced, not adjusted, which is why the family is named again. Having a
    // font of its own, the heading stands apart from the labels, which rely on the LabelFont given
    // to their run.
    row.Font = {.Family = "System", .Size = 12, .Bold = true};
    return row;
}
// A line across the page between two of its parts.
FormRow LineRow(const char *name, FormPlace place) {
    // The place says everything about the line: 288 wide and 1 high runs across the full window,
    // and the plugins page uses a height of 4 for one of its lines. No index is set, so these
    // separators need names of their own, unlike the lines that end the pages.
    return {.Name = name, .Kind = Kind<Separator>(), .Place = place};
}
// The line that ends a page: member `page` of "SeparatorSettings".
FormRow EndOfPageRow(int page, FormPlace place) {
    // The index is written by hand in each page's function, while the page a row belongs to comes
    // from the loop in Table. The two must agree: page 3 is the fourth entry there and its
    // function passes 3. If pages are reordered, these arguments must change as well, or member p
    // would lie on a page other than p.
    return {.Name = "SeparatorSettings",
            .Index = page,
            .Kind = Kind<FloatSettingsSeparatorSettings>(),
            .Place = place};
}
// A one-line field showing its setting.
FormRow FieldRow(const char *name, FormPlace place, const char *setting) {
    // The setting's name is what ties the field to its value; there is no handler here, so reading
    // and writing are left to the binder. The name is a plain string, which the compiler cannot
    // check, so a misspelt one still builds. No font is given, so the field takes part in the
    // run's LabelFont.
    return {.Name = name,
            .Kind = Kind<EditField>(),
            .Place = place,
            .Setting = Forms::Setting(setting)};
}
// A field for a page text that the multi-line editor may give several lines.
FormRow LongTextRow(const char *name, FormPlace place, const char *setting) {
    // Starting from FieldRow keeps the binding and the plain look in one place, so a change to the
    // one-line fields reaches these too.
    FormRow row = FieldRow(name, place, setting);
    // A row has one Setup, and this assignment sets it whole. Nothing is lost, since FieldRow
    // leaves it empty. A field that needed a length limit as well would need a single setup doing
    // both. Without this setup, a text given several lines in the editor would risk losing its
    // breaks in the one-line field.
    row.Setup = KeepsLineBreaks;
    return row;
}
// A colour swatch of the HTML page beside its check box.
FormRow HtmlSwatchRow(const char *name, FormPlace place) {
    // No Setting is given, so the binder has no value to connect to this canvas, and the two
    // handlers carry the whole work. The check box beside it has its own setting, which says
    // whether the colour is used; the colour itself is a separate value that the swatch shows and
    // changes.
    return {.Name = name,
            .Kind = Kind<Canvas>(),
            .Place = place,
            .Handlers = {HtmlSwatchClick, HtmlSwatchPaint},
            .Setup = Swatch};
}
// The rows "first" to "last".
std::vector<FormText> NumberRows(int first, int last) {
    // Both ends are included, and a last number below the first gives an empty list. The row and
    // its number agree only when the list starts at 0: NumberRows(0, 10) gives eleven rows and row
    // 3 reads "3". NumberRows(1, 10) gives ten, with row 0 reading "1", which is why the columns
    // setting uses RowPlusOne. NumberRows(-4, 4) gives nine, with "0" in row 4, so code that
    // handles the title size must not take the row for the number.
    std::vector<FormText> rows;
    for (int n = first; n <= last; ++n)
        rows.push_back(QString::number(n));
    return rows;
}
// What a size is measured by, and the quality of a JPEG picture.
std::vector<FormText> SizeRows() {
    // The thumbnails and the resizing of pictures share this list, and each stores its choice in
    // its own setting. The order carries the meaning: row 0 is the width, 1 the height, 2 the
    // larger limit and 3 the percentage. A translated text can change freely, but a row put in the
    // middle would shift the meaning of choices already saved, for both pop-ups at once.
    return {Key("ZuvuroStrings.larg", "Width"), Key("ZuvuroStrings.haut", "Height"),
            Key("ZuvuroStrings.max", "max"), Key("ZuvuroStrings.Pourcentage", "Percentage")};
}
std::vector<FormText> QualityRows() {
    // Both quality pop-ups pair these rows with the RowTimes256 encoding, so the value kept is the
    // row multiplied by 256: "Least" is 0, "Middle" in row 2 is 512 and "Best" in row 4 is 1024.
    // The scale rests on there being five rows in rising order; an extra step in between would
    // change the value behind each later text.
    return {
        Key("ZuvuroStrings.TextQualityLeast", "Least"), Key("ZuvuroStrings.TextQualityLow", "Low"),
        Key("ZuvuroStrings.TextQualityMiddle", "Middle"),
        Key("ZuvuroStrings.TextQualityHigh", "High"), Key("ZuvuroStrings.TextQualityBest", "Best")};
}

// Page 0: the colours of the pages, their HEAD, header and footer, and the
// texts of the links between them.
std::vector<FormRow> HtmlPageRows() {
    // Places are in drawer coordinates, so the first row's 68 lies just under the panel's top edge
    // at 63. The order of the rows gives the Tab order and the numbers give the look; nothing ties
    // the two together. A new text row between y = 273 and y = 296 must be written between those
    // rows and everything below moved down by hand, including the closing line. In the text rows
    // the label, field and "..." button follow one another so that they stay together.
    return {
        HeadingRow("StaticText26", {10, 68, 268, 20},
                   Key("ZuvuroStrings.TextHTMLColors", "HTML colors")),
        CheckRow("Checkhtml", {10, 100, 150, 18},
                 Key("ZuvuroStrings.StaticBackground", "Background"),
                 Setting("ZuvuroStrings.PutColorhtml")),
        HtmlSwatchRow("cvhtml", {178, 100, 100, 18}),
        CheckRow("CheckText", {10, 128, 150, 18}, Key("ZuvuroStrings.StaticTexte", "Text"),
                 Setting("ZuvuroStrings.PutColorText")),
        HtmlSwatchRow("cvText", {178, 127, 100, 18}),
        CheckRow("CheckLien", {10, 154, 150, 18},
                 Key("ZuvuroStrings.StaticUnVisited", "Unvisited links"),
                 Setting("ZuvuroStrings.PutColorLien")),
        HtmlSwatchRow("CVLien", {178, 154, 100, 18}),
        CheckRow("CheckLienVisit", {10, 181, 150, 18},
                 Key("ZuvuroStrings.StaticVisited", "Visited links"),
                 Setting("ZuvuroStrings.PutColorLienVisit")),
        HtmlSwatchRow("CVLienVisit", {178, 181, 100, 18}),
        CheckRow("CheckLienActif", {10, 208, 150, 18},
                 Key("ZuvuroStrings.StaticColorLinkActif", "Active links"),
                 Setting("ZuvuroStrings.PutColorLienActif")),
        HtmlSwatchRow("CVLienActif", {178, 208, 100, 18}),
        LineRow("Separator1", {0, 237, 288, 1}),
        HeadingRow("StaticText10", {10, 247, 268, 17},
                   Key("ZuvuroStrings.TextHeadHeaderFooter", "HEAD, header and footer")),
        LabelRow("StaticTextMetaContent", {10, 273, 160, 18},
                 Key("ZuvuroStrings.StaticMetaContent", "Description")),
        LongTextRow("EditFieldMetaContent", {178, 273, 80, 18}, "ZuvuroStrings.HTMLDescription"),
        EllipsisRow("BevelEditContent", {264, 276, 13, 13}, EditsItsText),
        LabelRow("StaticTextMetaKeywords", {10, 296, 160, 18},
                 Key("ZuvuroStrings.StaticMetaKeywords", "Keywords")),
        LongTextRow("EditFieldMetaKeywords", {178, 296, 80, 18}, "ZuvuroStrings.Keywords"),
        EllipsisRow("BevelEditKeywords", {264, 299, 13, 13}, EditsItsText),
        LabelRow("StaticTextTabHead", {10, 319, 160, 18}, Key("ZuvuroStrings.TabHead", "<HEAD>")),
        LongTextRow("EditFieldHead", {178, 319, 80, 18}, "ZuvuroHTML.HeadHead"),
        EllipsisRow("BevelEditHead", {264, 322, 13, 13}, EditsItsText),
        LabelRow("StaticTextEntete", {10, 342, 160, 18},
                 Key("ZuvuroStrings.StaticEntete", "Header")),
        LongTextRow("EditFieldEntete", {178, 342, 80, 18}, "ZuvuroHTML.Entete"),
        EllipsisRow("BevelEditHeader", {264, 345, 13, 13}, EditsItsText),
        LabelRow("StaticTextPiedPage", {10, 365, 160, 18},
                 Key("ZuvuroStrings.StaticPiedPage", "Footer")),
        LongTextRow("EditFieldPiedPage", {178, 365, 80, 18}, "ZuvuroHTML.PiedPage"),
        EllipsisRow("BevelEditFooter", {264, 369, 13, 13}, EditsItsText),
        CheckRow("CheckHTMLinEntete", {10, 397, 268, 18},
                 Key("ZuvuroStrings.StaticHTML", "Paste text as HTML code"),
                 Setting("ZuvuroStrings.HTMLinEntetePiedPage")),
        CheckRow("CheckImagesAsIndex", {10, 421, 268, 18}, Key("ZuvuroStrings.StaticmagesAsIndex"),
                 Setting("ZuvuroStrings.EntetePiedPageImagesAsIndex")),
        LineRow("Separator8", {0, 448, 288, 1}),
        HeadingRow("StaticText23", {10, 458, 268, 17},
                   Key("ZuvuroStrings.TextStringsCustomization", "Custom link texts")),
        LabelRow("StaticTextStringPrevious", {10, 482, 160, 19},
                 Key("ZuvuroStrings.TextStringPrevious", "Previous links text")),
        FieldRow("EditFieldStringPrevious", {177, 485, 80, 18}, "ZuvuroStrings.StringPrevious"),
        EllipsisRow("BevelEditStringPrevious", {264, 488, 13, 13}, EditsItsText),
        LabelRow("StaticTextStringNext", {10, 507, 160, 19},
                 Key("ZuvuroStrings.TextStringNext", "Next links text")),
        FieldRow("EditFieldStringNext", {177, 508, 80, 18}, "ZuvuroStrings.StringNext"),
        EllipsisRow("BevelEditStringNext", {264, 512, 13, 13}, EditsItsText),
        LabelRow("StaticTextStringHome", {10, 532, 160, 19},
                 Key("ZuvuroStrings.TextStringHome", "Home links text")),
        FieldRow("EditFieldStringHome", {177, 534, 80, 18}, "ZuvuroStrings.StringHome"),
        EllipsisRow("BevelEditStringHome", {264, 537, 13, 13}, EditsItsText),
        LabelRow("StaticTextStringSlideshow", {10, 556, 160, 19},
                 Key("ZuvuroStrings.TextStringSlideshow", "Slideshow link text")),
        FieldRow("EditFieldStringSlideshow", {177, 558, 80, 18}, "ZuvuroStrings.StringSlideshow"),
        EllipsisRow("BevelEditStringSlideshow", {264, 562, 13, 13}, EditsItsText),
        EndOfPageRow(0, {0, 583, 288, 3}),
    };
}

// Page 1: what the index pages show, their thumbnails and their table.
std::vector<FormRow> IndexPageRows() {
    // Where a row and its stored value differ, the encoding makes up for it. The columns start at
    // 1, so row 2 reads "3" and is kept as 3. The position in the table is kept as a word, and
    // Words must run parallel to Rows: row 1 shows "Middle" and stores "middle", whatever the
    // language. The number of images per page starts disabled, because it has a meaning only while
    // the limit beside it is ticked. The size arrows have no setting and act through IndexPage.
    return {
        HeadingRow("StaticText25", {10, 68, 268, 20},
                   Key("ZuvuroStrings.TextIncludeInIndex", "Include in index page(s)")),
        CheckRow("CheckTitle", {10, 95, 130, 18},
                 Key("ZuvuroStrings.StaticPageTitle", "Pages title"),
                 Setting("ZuvuroStrings.TitlePut")),
        CheckRow("CheckPutFileSize", {150, 95, 130, 18},
                 Key("ZuvuroStrings.TextPutFileSize", "Files sizes"),
                 Setting("ZuvuroStrings.FilesSizes")),
        CheckRow("CheckImagesAndTexts", {10, 123, 130, 18},
                 Key("ZuvuroStrings.TextPutImagesName", "File names"),
                 Setting("ZuvuroFichiers.ImagesAndTexts")),
        CheckRow("CheckDescription", {150, 123, 130, 19},
                 Key("ZuvuroStrings.TextPutDescription", "Descriptions"),
                 Setting("ZuvuroStrings.PutDescription")),
        CheckRow("CheckPutImageDimension", {10, 149, 130, 18},
                 Key("ZuvuroStrings.TextPutImagesDimension", "Dimensions"),
                 Setting("ZuvuroFichiers.ImagesDimensions")),
        CheckRow("CheckThumbsInIndex", {150, 151, 130, 18},
                 Key("ZuvuroStrings.StaticSettingsThumbnails", "Thumbnails"),
                 Setting("ZuvuroStrings.CreaMin")),
        LineRow("Separator2", {0, 172, 288, 1}),
        HeadingRow("StaticText17", {10, 177, 268, 20},
                   Key("ZuvuroStrings.TextThumbsOptions", "Thumbs' options")),
        LabelRow("StaticText30", {10, 207, 100, 18},
                 Key("ZuvuroStrings.StaticTextSize", "Text size")),
        {.Name = "EditTaille",
         .Kind = Kind<EditFieldChiifres>(),
         .Place = {109, 204, 34, 23},
         .Font = {.Family = "System", .Size = 12},
         .Setting = Setting("ZuvuroStrings.Taille")},
        {.Name = "DimensionArrows",
         .Kind = Kind<UpDownArrows>(),
         .Place = {152, 204, 13, 23},
         .Handlers = {OnPart<&FloatSettingsWindow::Index>(&UpDownArrows::Up,
                                                          &IndexPage::DimensionArrows_Up),
                      OnPart<&FloatSettingsWindow::Index>(&UpDownArrows::Down,
                                                          &IndexPage::DimensionArrows_Down)}},
        {.Name = "PopupThumbsSize",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 207, 100, 18},
         .Rows = SizeRows(),
         .Setting = Setting("ZuvuroStrings.Size4Thumbs")},
        LabelRow("StaticText6", {10, 240, 150, 17},
                 Key("ZuvuroStrings.TextImageQuality", "Quality")),
        {.Name = "PopupImageQuality",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 240, 100, 18},
         .Rows = QualityRows(),
         .Setting = Setting("ZuvuroFichiers.ImageQuality", SettingEncoding::RowTimes256)},
        LabelRow("StaticText1", {10, 269, 150, 18},
                 Key("ZuvuroStrings.BorderText", "Thumbs' border")),
        {.Name = "PopBorder",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 269, 100, 18},
         .Rows = NumberRows(0, 10),
         .Setting = Setting("ZuvuroStrings.ThumbsBorder")},
        LabelRow("StaticText4", {10, 301, 89, 18},
                 Key("ZuvuroStrings.TextWhereOpen", "Open links in")),
        {.Name = "PopWhereOpen",
         .Kind = Kind<PopupMenu>(),
         .Place = {108, 301, 170, 18},
         .Rows = {Key("ZuvuroStrings.TextOpenLinkSelf", "Same window"),
                  Key("ZuvuroStrings.TextOpenLinkBlank", "New window (HTML)"),
                  Key("ZuvuroStrings.TextOpenLinkblankJAVAScript", "New window (JAVASCRIPT)")},
         .Setting = Setting("ZuvuroStrings.PutTargetWindow")},
        CheckRow("CheckLimitImagePage", {10, 332, 216, 18},
                 Key("ZuvuroStrings.StaticLimitImagePage", "Limit the number of images per page"),
                 Setting("ZuvuroStrings.LimitImagePage")),
        {.Name = "EditImagePage",
         .Kind = Kind<EditField>(),
         .Place = {250, 332, 28, 18},
         .Enabled = false,
         .Setting = Setting("ZuvuroStrings.NumberImagePage")},
        LineRow("Separator3", {0, 359, 288, 1}),
        HeadingRow("StaticText28", {10, 366, 268, 20},
                   Key("ZuvuroStrings.TextThumbsTable", "Thumbs' table options")),
        CheckRow("CheckThumbsTable", {10, 391, 208, 18},
                 Key("ZuvuroStrings.ShowThumbsInTable", "Show thumbs in a table"),
                 Setting("ZuvuroStrings.ThumbsInTable")),
        LabelRow("StaticColumn", {40, 418, 130, 17},
                 Key("ZuvuroStrings.Columns", "Nombre de colonnes")),
        {.Name = "PopColumns",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 418, 100, 18},
         .Rows = NumberRows(1, 10),
         .Setting = Setting("ZuvuroStrings.NumberColumns", SettingEncoding::RowPlusOne)},
        LabelRow("StaticText3", {40, 445, 130, 18},
                 Key("ZuvuroStrings.TextTableBorder", "Table border")),
        {.Name = "PopTableBorder",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 445, 100, 18},
         .Rows = NumberRows(0, 10),
         .Setting = Setting("ZuvuroStrings.TableBorder")},
        LabelRow("StaticText15", {40, 473, 130, 18},
                 Key("ZuvuroStrings.TextPosInTable", "Position in table")),
        {.Name = "PopPosInTable",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 473, 100, 18},
         .Rows = {Key("ZuvuroStrings.TextPosUp", "Top"),
                  Key("ZuvuroStrings.TextPosMiddle", "Middle"),
                  Key("ZuvuroStrings.TextPosDown", "Bottom")},
         .Setting = {.Name = "ZuvuroStrings.PosInTable",
                     .Encoding = SettingEncoding::RowWord,
                     .Words = {"top", "middle", "bottom"}}},
        LabelRow("StaticText14", {40, 501, 130, 18},
                 Key("ZuvuroStrings.TextCellPadding", "Cell padding")),
        {.Name = "PopCellPadding",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 501, 100, 18},
         .Rows = NumberRows(0, 10),
         .Setting = Setting("ZuvuroHTML.CellPadding")},
        LabelRow("StaticText16", {40, 529, 130, 18},
                 Key("ZuvuroStrings.TextCellSpacing", "Cell spacing")),
        {.Name = "PopCellSpacing",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 529, 100, 18},
         .Rows = NumberRows(0, 10),
         .Setting = Setting("ZuvuroHTML.CellSpacing")},
        EndOfPageRow(1, {0, 554, 288, 3}),
    };
}

// Page 2: what the pictures' own pages show, their links and the slideshow.
std::vector<FormRow> ImagePageRows() {
    // The slideshow delays read like their row numbers only at first: row 5 is "5" and row 10 is
    // "10", but row 11 is "20" and row 12 is "30". Code that turns the choice into seconds must go
    // through such a table and not use the row as it stands. The pop-ups for the kind of page and
    // for the links likewise depend on their order, so new choices belong at the end. Keys given
    // without a second text have their wording from the catalogue alone.
    return {
        HeadingRow("StaticText29", {10, 75, 268, 18},
                   Key("ZuvuroStrings.TextIncludeInImage", "Include in image(s).html")),
        CheckRow("CheckBoxTitreImagesPages", {10, 96, 130, 20},
                 Key("ZuvuroStrings.StaticPageTitle", "Pages title"),
                 Setting("ZuvuroHTML.TitleInImage")),
        CheckRow("CheckPutFileSizeInImage", {157, 98, 120, 18},
                 Key("ZuvuroStrings.TextPutFileSize", "Files sizes"),
                 Setting("ZuvuroHTML.FilesSizesInImage")),
        CheckRow("CheckImagesAndTextsInImage", {10, 125, 130, 20},
                 Key("ZuvuroStrings.TextPutImagesName", "File names"),
                 Setting("ZuvuroHTML.ImagesAndTextsInImage")),
        CheckRow("CheckDescriptionInImage", {157, 126, 120, 18},
                 Key("ZuvuroStrings.TextPutDescription", "Descriptions"),
                 Setting("ZuvuroHTML.PutDescriptionInImage")),
        CheckRow("CheckPutImageDimensionInImage", {10, 152, 130, 18},
                 Key("ZuvuroStrings.TextPutImagesDimension", "Dimensions"),
                 Setting("ZuvuroHTML.ImagesDimensionsInImage")),
        LineRow("Separator10", {0, 182, 288, 1}),
        HeadingRow("StaticText32", {9, 190, 268, 18}, Key("ZuvuroStrings.TextImageResize")),
        CheckRow("CheckBoxResizeImagesWhileAll", {10, 207, 267, 29},
                 Key("ZuvuroStrings.StaticImageResize"),
                 Setting("ZuvuroStrings.ResizeImagesWhileAll")),
        LineRow("Separator5", {0, 246, 288, 1}),
        HeadingRow("StaticText31", {10, 253, 268, 18},
                   Key("ZuvuroStrings.TextImageHTML", "Images' HTML pages options")),
        {.Name = "PopupRBIW",
         .Kind = Kind<PopupMenu>(),
         .Place = {10, 280, 268, 22},
         .Rows = {Key("ZuvuroHTML.StaticPutImagesInNone"), Key("ZuvuroHTML.StaticPutImagesInHTML"),
                  Key("ZuvuroHTML.StaticPutImagesInPHP"), Key("ZuvuroHTML.StaticPutImagesInASP"),
                  Key("ZuvuroInterface.StaticPutInLightbox"),
                  Key("ZuvuroInterface.StaticPutInLightbox2")},
         .Setting = Setting("ZuvuroHTML.ImagesInHTML")},
        LabelRow("StaticText9", {10, 308, 150, 17}, Key("ZuvuroHTML.StaticLinksInImageHTML")),
        {.Name = "PopupLinksInImageHTML",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 310, 100, 22},
         .Rows = {Key("ZuvuroHTML.StaticNone"), Key("ZuvuroHTML.StaticLinksHaut"),
                  Key("ZuvuroHTML.StaticLinksBas"), Key("ZuvuroHTML.StaticBothLinks")},
         .Setting = Setting("ZuvuroHTML.LinksInImageHTML")},
        LabelRow("StaticTextLinkFromImage", {10, 337, 150, 17},
                 Key("ZuvuroHTML.StaticLinksOnImages")),
        {.Name = "PopupLinksOnImages",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 338, 100, 22},
         .Rows = {Key("ZuvuroHTML.StaticNone"), Key("ZuvuroHTML.StaticLinkToPrevious"),
                  Key("ZuvuroHTML.StaticLinkToNext"), Key("ZuvuroHTML.StaticLinkToHome"),
                  Key("ZuvuroHTML.StaticLinkToImage"), Key("ZuvuroHTML.StaticLinkToOriginal"),
                  Key("ZuvuroStrings.StaticLinkToPersonnalized", "Custom link")},
         .Setting = Setting("ZuvuroHTML.LinksOnImages")},
        LabelRow("StaticTextCustomLinkFromImage", {10, 363, 150, 20},
                 Key("ZuvuroStrings.StaticLinkToPersonnalized", "Custom link")),
        {.Name = "EditCustomLinkFromImage",
         .Kind = Kind<EditField>(),
         .Place = {179, 365, 81, 22},
         .Font = {.Family = "System", .Size = 12},
         .Setting = Setting("ZuvuroHTML.PersonnalizedLink")},
        EllipsisRow("BevelEditPersonnalizedLink", {264, 370, 13, 13},
                    OnPart<&FloatSettingsWindow::Image>(
                        &BevelButton::Action, &ImagePage::BevelEditPersonnalizedLink_Action)),
        LabelRow("StaticText27", {10, 396, 150, 18},
                 Key("ZuvuroStrings.TextImagesBorder", "Image's border")),
        {.Name = "PopImagesBorder",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 395, 100, 22},
         .Rows = NumberRows(0, 10),
         .Setting = Setting("ZuvuroHTML.ImagesBorder")},
        LineRow("Separator6", {0, 427, 288, 1}),
        HeadingRow("StaticText13", {10, 439, 268, 18},
                   Key("ZuvuroStrings.TextImageSlideshow", "HTML Slideshow")),
        CheckRow("CheckBoxMakeSlideshow", {10, 467, 268, 20},
                 Key("ZuvuroStrings.TextMakeSlideshow", "Make an HTML slideshow"),
                 Setting("ZuvuroStrings.MakeSlideshow")),
        LabelRow("StaticHTMLSlideShowDelay", {10, 497, 150, 15},
                 Key("ZuvuroStrings.TextHTMLSlideShowDelay", "Seconds per image")),
        {.Name = "PopupHTMLSlideShowDelay",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 493, 100, 22},
         .Rows = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30"},
         .Setting = Setting("ZuvuroStrings.HTMLSlideShowDelay")},
        EndOfPageRow(2, {0, 522, 288, 3}),
    };
}

// Page 3: the decorations from the resource folder, then the title and its
// banner.
std::vector<FormRow> PluginsPageRows() {
    // The pop-ups for the decorations and the font have no Rows, so they come into being empty and
    // must be filled before a choice can be shown. Next/Previous, Home and the backplane use
    // NamedRow, tying the setting to a row's name and not to its position, which may shift when
    // the resource folder's contents change. The frame pop-up has no setting, so its Change
    // handler alone carries the choice. The two fonts of the drawer, here and on the watermark
    // page, use BoundedRow since their lists also vary.
    return {
        HeadingRow("StaticText22", {10, 71, 268, 18},
                   Key("ZuvuroStrings.TextExternalPlugin", "Plugins")),
        LabelRow("StaticTextCadre", {10, 93, 150, 18}, Key("ZuvuroStrings.TextFrame", "Frame")),
        {.Name = "PopupCadres",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 93, 100, 20},
         .Handlers = {OnPart<&FloatSettingsWindow::Plugins>(&PopupMenu::Change,
                                                            &PluginsPage::PopupCadres_Change)}},
        LabelRow("StaticTextNextPrevious", {10, 123, 150, 18},
                 Key("ZuvuroStrings.TextNextPrevious", "Next/Previous")),
        {.Name = "PopupNextPrevious",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 123, 100, 20},
         .Setting = Setting("ZuvuroFichiers.NextPreviousName", SettingEncoding::NamedRow),
         .Handlers = {OnPart<&FloatSettingsWindow::Plugins>(
             &PopupMenu::Change, &PluginsPage::PopupNextPrevious_Change)}},
        LabelRow("StaticTextHome", {10, 155, 150, 18}, Key("ZuvuroStrings.TextHome", "Home")),
        {.Name = "PopupHome",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 155, 100, 20},
         .Setting = Setting("ZuvuroFichiers.HomeName", SettingEncoding::NamedRow),
         .Handlers = {OnPart<&FloatSettingsWindow::Plugins>(&PopupMenu::Change,
                                                            &PluginsPage::PopupHome_Change)}},
        CheckRow("CheckInsertTextWhenNoImage", {10, 181, 268, 24},
                 Key("ZuvuroStrings.TextInsertTextWhenNoImage",
                     "Insert text links (previous, next, index) only when no image is selected"),
                 Setting("ZuvuroHTML.InsertTextWhenNoImage")),
        LabelRow("StaticTextBack", {10, 209, 150, 18},
                 Key("ZuvuroStrings.TextBackPlane", "Backplane")),
        {.Name = "PopupBackPlanes",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 209, 100, 18},
         .Setting = Setting("ZuvuroFichiers.BackPlaneName", SettingEncoding::NamedRow),
         .Handlers = {OnPart<&FloatSettingsWindow::Plugins>(&PopupMenu::Change,
                                                            &PluginsPage::PopupBackPlanes_Change)}},
        CheckRow("CheckBGFixed", {10, 235, 268, 18},
                 Key("ZuvuroStrings.TextBGFixed", "Watermark backplane"),
                 Setting("ZuvuroHTML.BackPlaneFixed")),
        LineRow("Separator9", {0, 261, 288, 4}),
        HeadingRow("StaticText24", {10, 272, 268, 18},
                   Key("ZuvuroStrings.TextTitleBanner", "Title / Banner")),
        LabelRow("StaticText2", {10, 298, 150, 18},
                 Key("ZuvuroStrings.StaticPageTitle", "Pages title")),
        {.Name = "EditTitle",
         .Kind = Kind<EditField>(),
         .Place = {178, 298, 100, 18},
         .Setting = Setting("ZuvuroStrings.PageTitle"),
         .Handlers = {OnPart<&FloatSettingsWindow::Plugins>(&::Control::DropObject,
                                                            &PluginsPage::EditTitle_DropObject),
                      OnPart<&FloatSettingsWindow::Plugins>(&::Control::Open,
                                                            &PluginsPage::EditTitle_Open)}},
        LabelRow("StaticText12", {10, 327, 150, 18}, Key("ZuvuroStrings.explicit14", "Title Font")),
        {.Name = "PopFont",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 327, 100, 18},
         .Setting = Setting("ZuvuroStrings.police", SettingEncoding::BoundedRow)},
        LabelRow("StaticText11", {10, 355, 150, 18}, Key("ZuvuroStrings.explicit13", "Title size")),
        {.Name = "PopTextSize",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 355, 100, 18},
         .Rows = NumberRows(-4, 4),
         .Setting = Setting("ZuvuroStrings.TextSize")},
        CheckRow("CheckTitleColor", {10, 385, 150, 18},
                 Key("ZuvuroStrings.StaticTitleColor", "Title color"),
                 Setting("ZuvuroStrings.PutColorTitle")),
        {.Name = "CvTitleColor",
         .Kind = Kind<Canvas>(),
         .Place = {178, 385, 100, 18},
         .Setting = Setting("ZuvuroHTML.ColorTitle", SettingEncoding::Custom),
         .Handlers = {TitleSwatchClick, TitleSwatchPaint},
         .Setup = Swatch},
        CheckRow("CheckTitleAsBanner", {10, 416, 268, 18},
                 Key("ZuvuroStrings.StaticInsertAsBanner", "Insert text as banner"),
                 Setting("ZuvuroStrings.TitleAsBanner")),
        CheckRow("CheckHTMLBackAsBannerBack", {10, 444, 268, 18},
                 Key("ZuvuroStrings.StaticHTMLBackAsBannerBack", "Use HTML background as banner's"),
                 Setting("ZuvuroFichiers.HTMLBackAsBannerBack")),
        CheckRow("CheckTitleBackGround", {10, 473, 150, 18},
                 Key("ZuvuroStrings.StaticTitleBackgroundColor", "Banner background color"),
                 Setting("ZuvuroFichiers.PutColorBackTitle")),
        {.Name = "CvTitleBackground",
         .Kind = Kind<Canvas>(),
         .Place = {178, 473, 100, 18},
         .Setting = Setting("ZuvuroFichiers.ColorBackTitle", SettingEncoding::Custom),
         .Handlers = {TitleSwatchClick, TitleSwatchPaint},
         .Setup = Swatch},
        EndOfPageRow(3, {0, 501, 288, 3}),
    };
}

// Page 4: the names of the gallery's folders and of its index page.
std::vector<FormRow> FoldersPageRows() {
    // The names of the settings follow no single pattern: the backup folder is kept in
    // "ZuvuroFichiers.OriginalsFolderName" and the thumbnails in "ZuvuroStrings.minidir". They
    // cannot be worked out from the names of the controls and must be copied exactly. Each folder
    // takes three rows, label, field and button, with the button 3 below the field's top so that
    // its 13 points sit near the middle of the field's 18.
    return {
        HeadingRow("StaticText33", {10, 70, 268, 19},
                   Key("ZuvuroStrings.TextPersoFolders", "Custom folders")),
        LabelRow("StaticTextBackupFolder", {10, 97, 150, 18},
                 Key("ZuvuroInterface.TextBackupFolder", "Backup")),
        FieldRow("EditFieldBackupFolder", {180, 97, 80, 18}, "ZuvuroFichiers.OriginalsFolderName"),
        EllipsisRow("BevelSelectBackup", {265, 100, 13, 13}, ChoosesItsFolder),
        LabelRow("StaticTextPictsFolder", {10, 129, 150, 18},
                 Key("ZuvuroInterface.TextPictsFolder", "Pictures")),
        FieldRow("EditFieldPictsFolder", {180, 129, 80, 18}, "ZuvuroFichiers.FilesFolderName"),
        EllipsisRow("BevelSelectPicts", {265, 132, 13, 13}, ChoosesItsFolder),
        LabelRow("StaticTextSkippedFolder", {10, 161, 150, 18},
                 Key("ZuvuroInterface.TextSkippedFolder", "Skipped Images")),
        FieldRow("EditFieldSkippedFolder", {180, 161, 80, 18}, "ZuvuroFichiers.SkippedFolderName"),
        EllipsisRow("BevelSelectSkipped", {265, 164, 13, 13}, ChoosesItsFolder),
        LabelRow("StaticTextMinisubdir", {10, 192, 150, 18},
                 Key("ZuvuroStrings.StaticSettingsThumbnails", "Thumbnails")),
        FieldRow("EditFieldMiniFolder", {180, 192, 80, 18}, "ZuvuroStrings.minidir"),
        EllipsisRow("BevelSelectMini", {265, 195, 13, 13}, ChoosesItsFolder),
        LabelRow("StaticTextsubdir", {10, 224, 150, 18}, Key("ZuvuroStrings.subdir", "Html files")),
        FieldRow("EditFieldHTMLFolder", {180, 224, 80, 18}, "ZuvuroStrings.htmldir"),
        EllipsisRow("BevelSelectHTML", {265, 227, 13, 13}, ChoosesItsFolder),
        LabelRow("StaticIndexFolder", {10, 256, 150, 18},
                 Key("ZuvuroFichiers.TextIndexFolder", "Index file(s)")),
        FieldRow("EditIndexFolder", {180, 256, 80, 18}, "ZuvuroFichiers.IndexFolder"),
        EllipsisRow("BevelSelectIndexFolder", {265, 259, 13, 13}, ChoosesItsFolder),
        LabelRow("StaticIndexPageName", {10, 288, 150, 18},
                 Key("ZuvuroFichiers.TextIndexName", "Index page name")),
        FieldRow("EditIndexName", {180, 288, 80, 18}, "ZuvuroFichiers.IndexName"),
        EllipsisRow("BevelEditIndexName", {265, 291, 13, 13},
                    OnPart<&FloatSettingsWindow::Folders>(&BevelButton::Action,
                                                          &FoldersPage::BevelEditIndexName_Action)),
        EndOfPageRow(4, {0, 321, 288, 3}),
    };
}

// Page 5: the tools that change the folder's pictures.
std::vector<FormRow> ToolsPageRows() {
    // The six command buttons of this page share this font, one size above the labels. It is local
    // because the buttons of the watermark and movie pages do not use it: the first names no font
    // and the second asks for size 12.
    const FormFont buttonFont = {.Family = "System", .Size = 11};
    // The fields for the new picture name and the creator code name no setting, so the binder does
    // not fill or save them; their Open, focus and drop handlers in ToolsPage look after the
    // content. The size field has both a setting and focus handlers, so a change to either side
    // must respect the other. The creator pop-up is 20 wide, enough for its arrow but not its
    // texts: it serves as a list of suggestions for the field to its left.
    return {
        HeadingRow("StaticText5", {10, 68, 268, 17},
                   Key("ZuvuroStrings.StaticSettingsMisc", "Tools")),
        {.Name = "PushRenommer",
         .Kind = Kind<PushButton>(),
         .Place = {10, 94, 150, 18},
         .Text = Key("ZuvuroStrings.rename", "Rename images"),
         .Font = buttonFont,
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&PushButton::Action,
                                                          &ToolsPage::PushRenommer_Action)}},
        {.Name = "EditNomImages",
         .Kind = Kind<EditField>(),
         .Place = {178, 94, 100, 18},
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&::Control::LostFocus,
                                                          &ToolsPage::EditNomImages_LostFocus),
                      OnPart<&FloatSettingsWindow::Tools>(&::Control::GotFocus,
                                                          &ToolsPage::EditNomImages_GotFocus),
                      OnPart<&FloatSettingsWindow::Tools>(&::Control::DropObject,
                                                          &ToolsPage::EditNomImages_DropObject),
                      OnPart<&FloatSettingsWindow::Tools>(&::Control::Open,
                                                          &ToolsPage::EditNomImages_Open)},
         .Setup = Limit31},
        {.Name = "PushCreatorType",
         .Kind = Kind<PushButton>(),
         .Place = {10, 122, 150, 18},
         .Text = Key("ZuvuroStrings.StaticCreatorType", "Change creator"),
         .Font = buttonFont,
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&PushButton::Action,
                                                          &ToolsPage::PushCreatorType_Action)}},
        {.Name = "EditCreator",
         .Kind = Kind<EditField>(),
         .Place = {178, 122, 75, 18},
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&::Control::LostFocus,
                                                          &ToolsPage::EditCreator_LostFocus),
                      OnPart<&FloatSettingsWindow::Tools>(&::Control::GotFocus,
                                                          &ToolsPage::EditCreator_GotFocus),
                      OnPart<&FloatSettingsWindow::Tools>(&::Control::DropObject,
                                                          &ToolsPage::EditCreator_DropObject),
                      OnPart<&FloatSettingsWindow::Tools>(&::Control::Open,
                                                          &ToolsPage::EditCreator_Open),
                      OnPart<&FloatSettingsWindow::Tools>(&EditField::TextChange,
                                                          &ToolsPage::EditCreator_TextChange)},
         .Setup = CreatorField},
        {.Name = "PopupMenuCreator",
         .Kind = Kind<PopupMenu>(),
         .Place = {258, 122, 20, 18},
         .Rows = {"ogle (Picture Viewer)", "GKON (Graphic Converter)", "MeSa (Adobe Image Ready)",
                  "8BIM (Adobe® Photoshop)", "MSIE (Internet Explorer)",
                  "MOSS (Netscape Communicator™)"},
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&PopupMenu::Change,
                                                          &ToolsPage::PopupMenuCreator_Change)}},
        LineRow("Separateur1", {0, 169, 288, 1}),
        HeadingRow("StaticText37", {9, 180, 268, 18}, Key("ZuvuroStrings.StaticIcons")),
        {.Name = "PushRemoveIcons",
         .Kind = Kind<PushButton>(),
         .Place = {10, 210, 268, 18},
         .Text = Key("ZuvuroStrings.StaticRemoveIcons", "Remove icons"),
         .Font = buttonFont,
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&PushButton::Action,
                                                          &ToolsPage::PushRemoveIcons_Action)}},
        {.Name = "PushAddIcons",
         .Kind = Kind<PushButton>(),
         .Place = {10, 237, 268, 18},
         .Text = Key("ZuvuroStrings.StaticAddIcons", "Create image's icons"),
         .Font = buttonFont,
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&PushButton::Action,
                                                          &ToolsPage::PushAddIcons_Action)}},
        LineRow("Separateur", {0, 271, 288, 1}),
        HeadingRow("StaticText36", {9, 282, 268, 18},
                   Key("ZuvuroStrings.StaticResizeAllImages", "Resize")),
        LabelRow("StaticText7", {9, 312, 78, 20}, Key("ZuvuroStrings.TextSizeConst", "Size")),
        {.Name = "EditTailleAll",
         .Kind = Kind<EditFieldChiifres>(),
         .Place = {114, 309, 34, 23},
         .Font = {.Family = "System", .Size = 12},
         .Setting = Setting("ZuvuroStrings.TailleAll"),
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&::Control::LostFocus,
                                                          &ToolsPage::EditTailleAll_LostFocus),
                      OnPart<&FloatSettingsWindow::Tools>(&::Control::GotFocus,
                                                          &ToolsPage::EditTailleAll_GotFocus)}},
        {.Name = "DimensionArrowsAll",
         .Kind = Kind<UpDownArrows>(),
         .Place = {156, 310, 13, 23},
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&UpDownArrows::Up,
                                                          &ToolsPage::DimensionArrowsAll_Up),
                      OnPart<&FloatSettingsWindow::Tools>(&UpDownArrows::Down,
                                                          &ToolsPage::DimensionArrowsAll_Down)}},
        {.Name = "PopupThumbsSizeAll",
         .Kind = Kind<PopupMenu>(),
         .Place = {177, 312, 100, 20},
         .Rows = SizeRows(),
         .Setting = Setting("ZuvuroStrings.Size4Pics")},
        LabelRow("StaticText8", {9, 342, 160, 18},
                 Key("ZuvuroStrings.TextImageQuality", "Quality")),
        {.Name = "PopupImageQualityAll",
         .Kind = Kind<PopupMenu>(),
         .Place = {177, 342, 100, 18},
         .Rows = QualityRows(),
         .Setting = Setting("ZuvuroFichiers.ImageQualityAll", SettingEncoding::RowTimes256)},
        {.Name = "PushResizeAll",
         .Kind = Kind<PushButton>(),
         .Place = {9, 371, 268, 17},
         .Text = Key("ZuvuroStrings.StaticResizeAllImages", "Resize"),
         .Font = buttonFont,
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(&PushButton::Action,
                                                          &ToolsPage::PushResizeAll_Action)}},
        {.Name = "PushRestoreAllImages",
         .Kind = Kind<PushButton>(),
         .Place = {9, 400, 268, 17},
         .Text = Key("ZuvuroStrings.StaticRestoreAllImages"),
         .Font = buttonFont,
         .Handlers = {OnPart<&FloatSettingsWindow::Tools>(
             &PushButton::Action, &ToolsPage::PushRestoreAllImages_Action)}},
        EndOfPageRow(5, {0, 436, 288, 1}),
    };
}

// Page 6: the watermark, its command and its preview.
std::vector<FormRow> WatermarkPageRows() {
    // Transparency is kept as the row times 10, so row 3 shows "30 %" and stores 30. The text
    // sizes are less regular: row 0 is 7, and from row 1 on the size is 2 * row + 6, so row 9 is
    // 24 and row 47 is 100. Code using that setting must not take a row for a size. Among the
    // positions the centre comes last, in row 6. The preview lies below the closing line, from 344
    // to 574, so here that line is not the page's last row.
    return {
        HeadingRow("StaticText35", {10, 76, 268, 17},
                   Key("ZuvuroStrings.StaticAddCopyright", "Add Copyright to the images")),
        LabelRow("StaticTextCopyrightPicture", {9, 101, 150, 18},
                 Key("ZuvuroStrings.StaticCopyrightPicture", "Image copyright")),
        {.Name = "PopupCopyrightPicture",
         .Kind = Kind<PopupMenu>(),
         .Place = {177, 100, 100, 18},
         .Handlers = {OnPart<&FloatSettingsWindow::Watermark>(
             &PopupMenu::Change, &WatermarkPage::PopupCopyrightPicture_Change)}},
        LabelRow("StaticText21", {10, 130, 150, 18},
                 Key("ZuvuroStrings.StaticCopyright", "Copyright to insert")),
        {.Name = "EditCopyright",
         .Kind = Kind<EditField>(),
         .Place = {178, 129, 100, 18},
         .Setting = Setting("ZuvuroFichiers.CopyrightString"),
         .Handlers = {OnPart<&FloatSettingsWindow::Watermark>(
                          &::Control::LostFocus, &WatermarkPage::EditCopyright_LostFocus),
                      OnPart<&FloatSettingsWindow::Watermark>(
                          &::Control::GotFocus, &WatermarkPage::EditCopyright_GotFocus)}},
        LabelRow("StaticText18", {10, 156, 150, 18},
                 Key("ZuvuroStrings.StaticFontCopyright", "Font")),
        {.Name = "PopFontCopyright",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 157, 100, 18},
         .Setting = Setting("ZuvuroFichiers.CopyrightPolice", SettingEncoding::BoundedRow)},
        LabelRow("StaticTextCopyrightTransparency", {10, 186, 150, 18},
                 Key("ZuvuroStrings.StaticCopyrightTransparency", "Transparency")),
        {.Name = "PopupCopyrightTransparency",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 185, 100, 18},
         .Rows = {"0 %", "10 %", "20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %", "90 %",
                  "100 %"},
         .Setting = Setting("ZuvuroFichiers.CopyrightTransparency", SettingEncoding::RowTimes10)},
        LabelRow("StaticTextCopyrightFontSize", {10, 214, 150, 18},
                 Key("ZuvuroStrings.StaticSizeCopyright", "Font size")),
        {.Name = "PopTextSizeCopyright",
         .Kind = Kind<PopupMenu>(),
         .Place = {178, 213, 100, 18},
         .Rows = {"7",  "8",  "10", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                  "30", "32", "34", "36", "38", "40", "42", "44", "46", "48", "50", "52",
                  "54", "56", "58", "60", "62", "64", "66", "68", "70", "72", "74", "76",
                  "78", "80", "82", "84", "86", "88", "90", "92", "94", "96", "98", "100"},
         .Setting = Setting("ZuvuroFichiers.CopyrightTextSize")},
        LabelRow("StaticText19", {10, 242, 150, 18},
                 Key("ZuvuroStrings.StaticColorCopyright", "Copyright color")),
        {.Name = "CvCopyright",
         .Kind = Kind<Canvas>(),
         .Place = {178, 242, 100, 18},
         .Setting = Setting("ZuvuroFichiers.CopyrightColor", SettingEncoding::Custom),
         .Handlers = {Forms::OnPartControl<&FloatSettingsWindow::Watermark>(
                          &Canvas::MouseDown, &WatermarkPage::CvCopyright_MouseDown),
                      Forms::OnPartControl<&FloatSettingsWindow::Watermark>(
                          &Canvas::Paint, &WatermarkPage::CvCopyright_Paint)},
         .Setup = Swatch},
        LabelRow("StaticText20", {9, 270, 150, 18},
                 Key("ZuvuroStrings.StaticPositionCopyright", "Position")),
        {.Name = "PopPositionCopyright",
         .Kind = Kind<PopupMenu>(),
         .Place = {177, 271, 100, 18},
         .Rows = {Key("ZuvuroStrings.TextWhereCopyrightUpLeft", "Up left"),
                  Key("ZuvuroStrings.TextWhereCopyrightUpMiddle", "Up Middle"),
                  Key("ZuvuroStrings.TextWhereCopyrightUpRight", "Up Right"),
                  Key("ZuvuroStrings.TextWhereCopyrightDownLeft", "Down left"),
                  Key("ZuvuroStrings.TextWhereCopyrightDownMiddle", "Down middle"),
                  Key("ZuvuroStrings.TextWhereCopyrightDownRight", "Down right"),
                  Key("ZuvuroStrings.TextWhereCopyrightMiddleMiddle", "Center of image")},
         .Setting = Setting("ZuvuroFichiers.CopyrightPosition")},
        {.Name = "PushCopyright",
         .Kind = Kind<PushButton>(),
         .Place = {10, 296, 268, 18},
         .Text = Key("ZuvuroStrings.StaticAddCopyright", "Add Copyright to the images"),
         .Handlers = {OnPart<&FloatSettingsWindow::Watermark>(
             &PushButton::Action, &WatermarkPage::PushCopyright_Action)}},
        EndOfPageRow(6, {0, 331, 288, 1}),
        {.Name = "CanvasPreviewCopyright",
         .Kind = Kind<Canvas>(),
         .Place = {9, 344, 268, 230},
         .Handlers = {OnPart<&FloatSettingsWindow::Watermark>(
             &Canvas::Paint, &WatermarkPage::CanvasPreviewCopyright_Paint)},
         .Setup = PreviewCanvas},
    };
}

// Page 7: the movie made of the pictures.
std::vector<FormRow> MoviePageRows() {
    // The frames field starts with the text "10" and also has a setting, so the first filling from
    // the settings replaces that text; it is no default for the saved value. The duration list is
    // built anew whenever the table is, and its encoding keeps the row within the list, which has
    // rows 0 to 19.
    return {
        HeadingRow("StaticText38", {9, 76, 268, 19},
                   Key("FloatSettings.StaticMovie", "Slideshow movie")),
        LabelRow("StaticText39", {10, 112, 150, 18},
                 Key("ZuvuroStrings.StaticQuicktimeDuration", "Duration")),
        {.Name = "PopupMenuDuration",
         .Kind = Kind<PopupMenu>(),
         .Place = {180, 111, 80, 18},
         .Rows = HalfSeconds(),
         .Setting = Setting("ZuvuroStrings.QuicktimeDuration", SettingEncoding::BoundedRow)},
        LabelRow("StaticText40", {10, 146, 150, 18},
                 Key("ZuvuroStrings.StaticQuicktimeFramePerEffect", "Frame per effect")),
        {.Name = "EditFramePerEffect",
         .Kind = Kind<EditFieldChiifres>(),
         .Place = {182, 146, 80, 18},
         .Text = "10",
         .Setting = Setting("ZuvuroStrings.QuicktimeFramePerEffect")},
        {.Name = "PushButtonQuicktime1",
         .Kind = Kind<PushButton>(),
         .Place = {9, 170, 252, 19},
         .Text = Key("ZuvuroStrings.QuicktimeExport", "Make the movie"),
         .Font = {.Family = "System", .Size = 12},
         .Handlers = {OnPart<&FloatSettingsWindow::Movie>(
             &PushButton::Action, &MoviePage::PushButtonQuicktime1_Action)}},
        EndOfPageRow(7, {0, 201, 288, 1}),
    };
}

} // namespace

// A static method, so the table can be built and examined without opening a drawer: the handlers
// name members of the window, and a window comes into play when the form is created from the
// table. A new table is made on each call, so changing the result affects no other caller. The
// rows use the handlers, setups and font defined above at namespace scope, so this must not be
// called while another file's static objects are being initialised, when those may not be ready
// yet.
FormTable FloatSettingsWindow::Table() {
    // The table grows in a fixed order: the frame's top, the page panel, the eight pages, then the
    // bar below. The panel's row comes before the rows that name it as their parent, and the
    // window's own controls take their Tab indexes around it, so that the keyboard goes from the
    // page buttons into the page and on to the settings-set bar.
    FormTable form;
    // Named as the toolbar item that shows it, for the window manager's
    // title bar and for screen readers.
    form.Properties = {.Name = "FloatSettings",
                       .Title = Key("ZuvuroInterface.CaptionDrawer", "Settings"),
                       .Frame = Window::DrawerWindow,
                       .Width = 288,
                       .Height = 646,
                       .Resizeable = false,
                       .CloseBox = true,
                       .MinimizeBox = false,
                       .MaximizeBox = false,
                       // Shown only by its toggles, after they have filled it.
                       .Visible = false};
    // Above the pages: the bar naming the open folder and the page buttons,
    // which the keyboard reaches before the page they show.
    Forms::Append(
        form.Rows,
        Forms::Run(
            {.Font = LabelFont, .FirstTab = 0},
            {{.Name = "BevelReveal",
              .Kind = Kind<BevelButton>(),
              .Place = {0, -1, 288, 16},
              .Text = Key("ZuvuroStrings.StaticFolderIs", "Folder : "),
              .Font = {.Family = "System", .Size = 10, .Bold = true},
              .Handlers = {On(&BevelButton::Action, &FloatSettingsWindow::BevelReveal_Action)},
              .Setup = RevealBar},
             PageButtonRow(0, Key("ZuvuroStrings.StaticSettingsHTML", "HTML"), "html"),
             PageButtonRow(1, Key("ZuvuroStrings.StaticSettingsIndex", "Index"), "indexpic"),
             PageButtonRow(2, Key("ZuvuroStrings.StaticSettingsImage", "Image"), "image"),
             PageButtonRow(3, Key("ZuvuroStrings.StaticSettingsPlugins", "Plugins"), "plugin"),
             PageButtonRow(4, Key("ZuvuroStrings.StaticSettingsFolders", "Folders"), "folder"),
             PageButtonRow(5, Key("ZuvuroStrings.StaticSettingsMisc", "Tools"), "tools"),
             PageButtonRow(6, Key("ZuvuroStrings.StaticSettingsCopyright", "Copyright"),
                           "copyright"),
             PageButtonRow(7, Key("ZuvuroInterface.StaticSettingsQuicktime", "Movie"),
                           "quicktime")}));
    // Read here because the last row is still page button 7; once the panel is added, back() would
    // be the panel. Taking the index from the row means another button moves the later indexes
    // along by itself. With the nine rows above numbered one by one from 0, the last has 8, the
    // panel gets 9, and the bar below the pages starts at 10.
    const int panelTab = *form.Rows.back().TabIndex + 1;
    // This row is added directly and not through a run, so it states its own TabIndex. Its eight
    // plain names must match the order of the pages and of the page buttons: "Misc", the sixth, is
    // page 5, the tools. Locked at top and bottom, the panel stretches when the window's height
    // changes, while the bar, locked at the bottom alone, moves with the lower edge.
    form.Rows.push_back(
        {.Name = "TabPanelSection",
         .Kind = Kind<PagePanel>(),
         .Place = {0, 63, 288, 535},
         .Locks = {.Top = true, .Bottom = true},
         .Rows = {"HTML", "Index", "Image", "Plugins", "Folders", "Misc", "Copyright", "Quicktime"},
         .TabIndex = panelTab});
    // The pages, one run each. Tab indexes count among the page panel's
    // controls, on from one page to the next; the keyboard passes over the
    // pages not shown.
    const std::vector<std::vector<FormRow>> pages = {
        HtmlPageRows(),    IndexPageRows(), ImagePageRows(),     PluginsPageRows(),
        FoldersPageRows(), ToolsPageRows(), WatermarkPageRows(), MoviePageRows()};
    // Starts again at 0 although the window's own controls have used the low indexes, because the
    // pages' controls are counted among the panel's children, and the two sequences do not meet.
    int tab = 0;
    // The position in the list is the page number. It must agree with the index of the page's
    // button, the panel's own list and the argument each page gives to EndOfPageRow; swapping two
    // entries here alone would put one page's controls behind another page's button.
    for (size_t page = 0; page < pages.size(); ++page) {
        // The run gives the rows what they have in common, which is why the page functions mention
        // neither a parent nor a page. The cast is there because braces refuse to narrow a size_t
        // to an int. The list of pages is const, so the rows are copied into the run.
        std::vector<FormRow> run = Forms::Run(
            {.Parent = "TabPanelSection", .Page = int(page), .Font = LabelFont, .FirstTab = tab},
            pages[page]);
        // Must come before the move below, after which the run's contents can no longer be relied
        // on. The last row has to carry an index whatever it is, a closing line on most pages and
        // the preview canvas on page 6, and a page without rows would leave back() with nothing to
        // refer to. Page 0 has 45 rows, so with one index to a row it uses 0 to 44 and page 1
        // begins at 45.
        tab = *run.back().TabIndex + 1;
        // Appending inside the loop keeps the rows of a page together and the pages in order, so
        // the table reads in the same sequence as the Tab indexes just given.
        Forms::Append(form.Rows, std::move(run));
    }
    // Below the pages: the settings-set bar, then two lines nobody sees
    // (one above the window, one beyond its right edge).
    Forms::Append(
        form.Rows,
        Forms::Run(
            {.Font = LabelFont, .FirstTab = panelTab + 1},
            {{.Name = "PopupSettings",
              .Kind = Kind<PopupMenu>(),
              .Place = {9, 615, 207, 20},
              .Locks = {.Bottom = true},
              .Font = {.Family = "System", .Size = 12},
              .Handlers = {On(&PopupMenu::Change, &FloatSettingsWindow::PopupSettings_Change)},
              .Setup = SpokenAsSettingsSet},
             {.Name = "BevelSaveSettings",
              .Kind = Kind<BevelButton>(),
              .Place = {225, 614, 22, 22},
              .Locks = {.Bottom = true},
              .HelpTag = Key("ZuvuroStrings.HelpSaveSettings", "Save the settings template"),
              .Icon = "disk",
              .Enabled = false,
              .Handlers = {On(&BevelButton::Action,
                              &FloatSettingsWindow::BevelSaveSettings_Action)},
              .Setup = IconButton},
             {.Name = "BevelRemoveSettings",
              .Kind = Kind<BevelButton>(),
              .Place = {258, 614, 22, 22},
              .Locks = {.Bottom = true},
              .HelpTag = Key("ZuvuroStrings.HelpRemoveSettings",
                             "Send the settings template to the trash"),
              .Enabled = false,
              .Handlers = {On(&BevelButton::Action,
                              &FloatSettingsWindow::BevelRemoveSettings_Action),
                           On(&BevelButton::Open, &FloatSettingsWindow::BevelRemoveSettings_Open)},
              .Setup = IconButton},
             EndOfPageRow(8, {0, -188, 288, 1}),
             LineRow("Separator7", {500, 371, 288, 1})}));
    // The table now holds 9 rows for the top of the frame, 1 for the panel, 202 on the pages and 5
    // below them, which makes the 217 that the comments speak of; adding a control means
    // correcting that number there too. The save and remove buttons leave here disabled, so they
    // wait for the drawer to enable them when a set can be saved or removed. The last two lines
    // lie outside the window, at y = -188 and at x = 500 against a width of 288, yet they count as
    // controls and have Tab indexes.
    return form;
}
