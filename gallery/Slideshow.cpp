// The timed slideshow: one page per published item that loads the next page
// by itself after a delay, the last one leading back to the first index page.
#include "core/images/Filters.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "gallery/HTMLHelpers.h"
#include "gallery/MakeAllHTML.h"
#include "gallery/MovieDuration.h"

#include <cmath>

// The drawer's delay list reads "0" to "10", "20" and "30" seconds and stores
// the row; the last two rows stand for 20 and 30 seconds, not 11 and 12.
int SlideshowDelaySeconds(int row) {
    if (row == 11)
        return 20;
    if (row >= 12)
        return 30;
    // Rows 0 to 10 are their own number of seconds, and a negative row counts as 0. A row past the
    // end of the list has already become 30 in the test above.
    return row < 0 ? 0 : row;
}

// Hands WriteItemPages two callbacks: one gives the page name for item i, the other writes that
// page. Both take their names from NewNameSlideshowHTML with the same z, so the link to the next
// page matches the name that page is given.
void MakeAllHTML::MakeSlideShowFiles() {
    if (!ZuvuroStrings::MakeSlideshow)
        return;
    WriteItemPages(
        QStringLiteral("MKSHOW"), [&](int i) { return ZuvuroHTML::NewNameSlideshowHTML(i, z); },
        [&](int i, const QString &pageName, Ref<TextOutputStream> &stream) {
            // PageNum becomes the number of the first index page, padded to the width of the page
            // count: 12 pages give "01", 5 give "1", and a single page gives no number. It is a
            // member, so it must be set before NumeroteIndex is called with it below.
            PageNum = NumberPages > 1
                          ? ZuvuroStrings::StringOf(QStringLiteral("0"),
                                                    Text::Str(NumberPages).length() - 1) +
                                QStringLiteral("1")
                          : QString();
            const QString firstIndex =
                ZuvuroHTML::OSize(Dif_HTMLF_IdxF + ZuvuroHTML::NumeroteIndex(PageNum));
            // z is the index of the last item, not a count. With z = 2, page 0 leads to 1, 1 to 2,
            // and page 2 back to the first index page.
            const QString next =
                i < z ? ZuvuroHTML::OSize(ZuvuroHTML::NewNameSlideshowHTML(i + 1, z)) : firstIndex;

            const Ref<MyImageItemType> item = MyImgFiles(i);
            const bool movie = ZuvuroFichiers::FiltrerMovie(item->Chemin);
            int delay = SlideshowDelaySeconds(ZuvuroStrings::HTMLSlideShowDelay);
            if (movie) {
                // A negative length means that it could not be found, and the delay from the
                // settings stays. Otherwise the page waits 1.3 times the length, rounded: a movie
                // of 10 seconds gets 13.
                const double seconds = MovieDurationSeconds(item->Chemin->NativePath());
                if (seconds >= 0)
                    delay = static_cast<int>(std::lround(seconds * 1.3));
            }
            EcrireHEAD(stream, pageName, false, next, delay);
            stream->WriteLine(ZuvuroHTML::EcrireCouleurs(Dif_HTMLF_PictF));
            stream->WriteLine(QStringLiteral("<div align=\"center\">"));
            EcrireTitle(MyImagesFolder, stream, false, Dif_HTMLF_PictF);

            QString navigation = QStringLiteral("<P>");
            if (ZuvuroStrings::IsNoneName(ZuvuroFichiers::HomeName) ||
                !ZuvuroHTML::InsertTextWhenNoImage) {
                const QString home =
                    firstIndex + QLatin1Char('#') + ZuvuroHTML::OSize(item->Chemin->Name());
                const QString label = ZuvuroStrings::StringHome;
                navigation +=
                    ZuvuroHTML::HtmlLink(home, ZuvuroHTML::Htmlize(label), label, QString(),
                                         QString(), QString(), QString(), QString(), 0, true) +
                    QStringLiteral(" </P>");
            }
            const auto where = LinkPlaces(ZuvuroHTML::LinksInImageHTML);
            if (LinksAbove(where))
                stream->WriteLine(navigation);

            const QString source = ZuvuroHTML::OSize(DifFold(MyHTMLFolder, item->Chemin));
            if (movie) {
                stream->WriteLine(MovieLine(source, item->Width, item->Height, true));
            } else {
                // With the script target a click closes the window instead of moving on. The timed
                // step is unaffected, because EcrireHEAD was given next in either case.
                const QString click = ZuvuroStrings::PutTargetWindow == LinkTarget::Script
                                          ? QStringLiteral("javascript:close()")
                                          : next;
                const QString caption = LegendeInImage(i, pageName, item->Width, item->Height,
                                                       item->Size, item->Description);
                stream->WriteLine(QStringLiteral("<P>") +
                                  ZuvuroHTML::HtmlLink(click, caption, QString(), QString(),
                                                       QString(), source, Text::Str(item->Width),
                                                       Text::Str(item->Height),
                                                       ZuvuroHTML::ImagesBorder, true) +
                                  QStringLiteral("</P>"));
            }
            // This test is independent of the one above, so a setting that satisfies both writes
            // the same navigation line twice.
            if (LinksBelow(where))
                stream->WriteLine(navigation);
            stream->WriteLine(QStringLiteral("</div>"));
        });
}
