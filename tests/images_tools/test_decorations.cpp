// The decoration library: the shipped sets, lookups without regard to case,
// the order of formats, usability, site names and the copy under them.
#include "TestSupport.h"
#include "ToolsTestSupport.h"
#include "core/images/BundlePaths.h"
#include "core/images/DecorationLibrary.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace ToolsTest;
namespace ZF = ZuvuroFichiers;

namespace {

// A private overlay library ($XDG_DATA_HOME/vignora/VignoraPlugins), which
// the lookups search before the shipped one.
class Decorations : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // The environment belongs to the whole process and outlives the test, so the old value is
        // kept for TearDown to put back.
        oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        lib = home.path() + "/vignora/VignoraPlugins";
        QDir().mkpath(lib);
        // The fixture is built anew for each test, so its alert list starts empty and the tests
        // can check exact counts.
        Reset(&alerts);
    }
    void TearDown() override {
        // An empty saved value is treated like an unset variable.
        if (oldData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
    }
    // A small picture file of the given format at lib/relative.
    void Put(const QString &relative, int w = 6, int h = 4, const char *format = nullptr) {
        // Missing folders on the way are created, so a test can name a new set and its first file
        // in one call.
        const QString path = lib + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        if (format && QByteArray(format) == "GIF") {
            // Qt writes no GIF; ImageMagick does.
            ASSERT_TRUE(MakeImage(path, w, h, QStringLiteral("xc:sienna"))) << path.toStdString();
            return;
        }
        // With no format given, Qt chooses one from the extension of the path, which is how
        // PutFrameSet gets PNG or JPEG pieces.
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(qRgba(90, 60, 30, 255));
        ASSERT_TRUE(image.save(path, format)) << path.toStdString();
    }
    // Fills a set with all the pieces at Put's default 6 by 4 size; a test that wants another size
    // or format for one piece adds it afterwards.
    void PutFrameSet(const QString &set, const QString &ext) {
        for (const QString &piece : ZF::FramePieceNames())
            Put("frames/" + set + "/" + piece + ext);
    }
    QTemporaryDir home;
    QByteArray oldData;
    QString lib;
    std::vector<Alert> alerts;
};

} // namespace

TEST_F(Decorations, ShippedLibraryOffersItsSets) {
    // Every shipped set is complete and every picture reads.
    struct Kind {
        QString folder;
        // A lower bound, so that adding a set to the library does not break the test.
        size_t atLeast;
    } kinds[] = {
        {"frames", 3}, {"nextprevious", 3}, {"Home", 3}, {"backplanes", 3}, {"copyrights", 2}};
    for (const Kind &k : kinds) {
        const auto entries = ZF::DecorationEntries(k.folder);
        EXPECT_GE(entries.size(), k.atLeast) << k.folder.toStdString();
    }
    for (const auto &set : ZF::DecorationEntries("frames")) {
        // The frame lookup takes just the piece name and reads the set from this global, so it
        // must be assigned before the pieces are asked for.
        ZF::CadreName = set->Name();
        for (const QString &piece : ZF::FramePieceNames())
            EXPECT_TRUE(ZF::GetCadreFromString(piece))
                << set->Name().toStdString() << " " << piece.toStdString();
    }
    for (const auto &set : ZF::DecorationEntries("nextprevious")) {
        // Here too the set comes from the global; the name passed below does not choose it.
        ZF::NextPreviousName = set->Name();
        EXPECT_TRUE(ZF::GetNextFromString(set->Name())) << set->Name().toStdString();
        EXPECT_TRUE(ZF::GetPreviousFromString(set->Name())) << set->Name().toStdString();
    }
    for (const auto &f : ZF::DecorationEntries("Home"))
        EXPECT_TRUE(ZF::GetHomeFromString(f->Name())) << f->Name().toStdString();
    for (const auto &f : ZF::DecorationEntries("backplanes"))
        EXPECT_TRUE(ZF::GetBackPlaneFromString(f->Name())) << f->Name().toStdString();
    for (const auto &f : ZF::DecorationEntries("copyrights")) {
        Ref<Picture> pic = ZF::GetCopyrightPictureFromString(f->Name());
        // Fatal on null, because the next line dereferences the picture.
        ASSERT_TRUE(pic) << f->Name().toStdString();
        EXPECT_TRUE(pic->HasMask()) << "a watermark keeps its transparency";
    }
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Decorations, NamesMatchWithoutRegardToCase) {
    ZF::CadreName = QStringLiteral("whitemat");
    Ref<FolderItem> piece = ZF::GetExistingCadre(QStringLiteral("BottomCenterLeft"));
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->Name(), QStringLiteral("bottomcenterleft.png"));
    // The copy's name joins the set and file names as spelled on disk: whitemat and TOP give
    // WhiteMat + top.png.
    EXPECT_EQ(ZF::GetDestinationCadreName(QStringLiteral("TOP")),
              QStringLiteral("WhiteMattop.png"));

    // Case may differ at every step of the path, from the top folder down to the extension, as in
    // NEXT.GIF.
    for (const QStringList &steps :
         {QStringList{"Frames", "WhiteMat", "top.png"},
          QStringList{"NextPrevious", "rounddark", "NEXT.GIF"},
          QStringList{"BackPlanes", "paper.jpg"}, QStringList{"home", "HomeSlate.jpg"}}) {
        Ref<FolderItem> item = ZF::GetPluginsItem(steps);
        ASSERT_TRUE(item) << steps.join('/').toStdString();
        EXPECT_TRUE(item->Exists()) << steps.join('/').toStdString();
    }
    ZF::NextPreviousName = QStringLiteral("ROUNDDARK");
    // The spelling of the setting does not leak into the copy's name: ROUNDDARK still gives
    // RoundDark + next.gif.
    EXPECT_EQ(ZF::GetDestinationNextPreviousName("next"), QStringLiteral("RoundDarknext.gif"));
    EXPECT_TRUE(ZF::GetBackPlaneFromString(QStringLiteral("PAPER.JPG")));
}

TEST_F(Decorations, NoneNamesAndForeignNamesFindNothing) {
    ZF::CadreName = QStringLiteral("<none>");
    EXPECT_FALSE(ZF::GetExistingCadre("top"));
    EXPECT_FALSE(ZF::GetCadreFromString("top"));
    ZF::NextPreviousName = QStringLiteral("<aucun>");
    EXPECT_FALSE(ZF::GetNextFromString("RoundDark")); // the setting decides, not the argument
    EXPECT_FALSE(ZF::GetExistingNextPrevious("next"));
    // Where the lookup returns null, asking for the copy's name throws, so a caller has to check
    // for the piece first.
    EXPECT_THROW(ZF::GetDestinationNextPreviousName("next"), NilObjectException);
    EXPECT_FALSE(ZF::GetHomeFromString("<none>"));
    EXPECT_FALSE(ZF::GetBackPlaneFromString("<aucun>"));
    EXPECT_FALSE(ZF::GetCopyrightPictureFromString("<none>"));
    EXPECT_FALSE(ZF::GetHomeFromString("NoSuchButton.gif"));
    // A name from a settings file never leads out of the library.
    ZF::CadreName = QStringLiteral("../frames/WhiteMat");
    // Followed as a plain path from the frames folder, this name would come back to the existing
    // WhiteMat set, so a null result shows that the name was refused and not merely missing.
    EXPECT_FALSE(ZF::GetExistingCadre("top"));
    EXPECT_FALSE(ZF::GetBackPlaneFromString("../backplanes/Paper.jpg"));
    // A decoration that is switched off or not found is an ordinary result and raises no alert.
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Decorations, FormatOrderAndUsability) {
    // Put calls ImageMagick to make GIF files, so the test cannot run without it.
    if (!TestSupport::HasTool(QStringLiteral("convert")))
        GTEST_SKIP() << "ImageMagick is not installed";
    // GIF wins over PNG for frames, everywhere.
    PutFrameSet("Twin", ".png");
    // The two top pieces differ in size, 6 wide as PNG and 9 wide as GIF, so the width tells which
    // file was read.
    Put("frames/Twin/top.gif", 9, 3, "GIF");
    ZF::CadreName = QStringLiteral("Twin");
    Ref<Picture> top = ZF::GetCadreFromString("top");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Width(), 9);
    // The copy's name follows the same order of formats as the reading, so the extension matches
    // the picture used.
    EXPECT_EQ(ZF::GetDestinationCadreName("top"), QStringLiteral("Twintop.gif"));
    // A set may mix formats: it is complete when each piece exists in an accepted one.
    EXPECT_TRUE(ZF::Has10Sides(ZF::GetPluginsItem({"frames", "Twin"})));

    // One piece missing in every format: not usable, not offered.
    PutFrameSet("Gappy", ".jpg");
    QFile::remove(lib + "/frames/Gappy/bottomcenterright.jpg");
    EXPECT_FALSE(ZF::Has10Sides(ZF::GetPluginsItem({"frames", "Gappy"})));
    ZF::CadreName = QStringLiteral("Gappy");
    EXPECT_FALSE(ZF::GetCadreFromString("bottomcenterright"));
    EXPECT_THROW(ZF::GetDestinationCadreName("bottomcenterright"), NilObjectException);
    bool offered = false;
    // The listing leaves out incomplete sets, so Gappy must not appear although its folder exists.
    for (const auto &e : ZF::DecorationEntries("frames"))
        offered = offered || e->Name() == "Gappy";
    EXPECT_FALSE(offered);

    // PNG buttons are no buttons; GIF wins over JPEG.
    Put("nextprevious/Pngs/next.png");
    Put("nextprevious/Pngs/previous.png");
    // Both directions are present, so the refusal comes from the format alone.
    EXPECT_FALSE(ZF::Has2Directions(ZF::GetPluginsItem({"nextprevious", "Pngs"})));
    Put("nextprevious/Arrows/next.gif", 7, 7, "GIF");
    Put("nextprevious/Arrows/next.jpg", 5, 5, "JPEG");
    // Two formats of next do not make up for a missing previous.
    EXPECT_FALSE(ZF::Has2Directions(ZF::GetPluginsItem({"nextprevious", "Arrows"})));
    ZF::NextPreviousName = QStringLiteral("Arrows");
    EXPECT_FALSE(ZF::GetPreviousFromString("Arrows"));
    EXPECT_THROW(ZF::GetDestinationNextPreviousName("previous"), NilObjectException);
    Put("nextprevious/Arrows/previous.jpg", 5, 5, "JPEG");
    // The directions may differ in format: previous exists as JPEG only, while next is still read
    // from the GIF, 7 wide and not 5.
    EXPECT_TRUE(ZF::Has2Directions(ZF::GetPluginsItem({"nextprevious", "Arrows"})));
    EXPECT_EQ(ZF::GetNextFromString("Arrows")->Width(), 7);
    EXPECT_EQ(ZF::GetDestinationNextPreviousName("next"), QStringLiteral("Arrowsnext.gif"));

    // Has10Sides / Has2Directions of no folder report the missing object.
    EXPECT_FALSE(ZF::Has10Sides(nullptr));
    EXPECT_FALSE(ZF::Has2Directions(nullptr));
    // Exactly two alerts, one for each null call, also shows that the incomplete sets above raised
    // none.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[0].heading.contains("HSFRSD"));
    EXPECT_TRUE(alerts[1].heading.contains("HSTWDR"));
}

TEST_F(Decorations, WatermarkPngKeepsTransparency) {
    // Put paints opaque pictures, so this one is drawn by hand: one opaque white corner and seven
    // transparent pixels.
    QDir().mkpath(lib + "/copyrights");
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    ASSERT_TRUE(image.save(lib + "/copyrights/logo.PNG", "PNG"));
    Ref<Picture> pic = ZF::GetCopyrightPictureFromString("logo.PNG");
    ASSERT_TRUE(pic);
    // The mask runs opposite to alpha: 255 becomes black and 0 becomes white.
    Ref<Picture> mask = pic->ExistingMask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Pixel(0, 0), Color(0, 0, 0));       // opaque
    EXPECT_EQ(mask->Pixel(3, 1), Color(255, 255, 255)); // transparent

    // A .png the reader gets nothing from: no picture and one alert.
    WriteFile(lib + "/copyrights/broken.png", "not a png");
    EXPECT_FALSE(ZF::GetCopyrightPictureFromString("broken.png"));
    // The good logo raised nothing, so the single alert belongs to the broken file.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].heading.contains("RDCPRG"));
}

TEST_F(Decorations, CopyUnderTheSiteName) {
    QTemporaryDir site;
    const QString files = site.path() + "/files";
    QDir().mkpath(files);
    // An earlier copy already holds the destination name and must be overwritten.
    WriteFile(files + "/WhiteMattop.png", "old copy");
    // This bystander would be lost if the copy passed through the piece's own name before being
    // renamed.
    WriteFile(files + "/top.png", "a file of the piece's own name");
    ZF::CadreName = QStringLiteral("WhiteMat");
    Ref<FolderItem> piece = ZF::GetExistingCadre("top");
    ASSERT_TRUE(piece);
    ZF::CopyFileAndRenameDestination(piece, Item(files), ZF::GetDestinationCadreName("top"));
    // Still the same two names: the old copy was replaced and no extra file stayed behind.
    EXPECT_EQ(Entries(files), QStringList({"WhiteMattop.png", "top.png"}));
    EXPECT_EQ(ReadFile(files + "/WhiteMattop.png"), ReadFile(piece->NativePath()));
    EXPECT_EQ(ReadFile(files + "/top.png"), QByteArray("a file of the piece's own name"));
    // A null source throws instead of being skipped.
    EXPECT_THROW(ZF::CopyFileAndRenameDestination(nullptr, Item(files), "x.png"),
                 NilObjectException);
}

TEST_F(Decorations, OverlayEntriesComeFirstAndHideShippedNamesakes) {
    if (!TestSupport::HasTool(QStringLiteral("convert")))
        GTEST_SKIP() << "ImageMagick is not installed";
    PutFrameSet("Aaa Mine", ".png");
    PutFrameSet("whitemat", ".png"); // the user's own version of a shipped set
    Put("Home/.hidden.gif", 4, 4, "GIF");
    Put("Home/MyHome.gif", 4, 4, "GIF");
    const auto frames = ZF::DecorationEntries("Frames");
    // At least three shipped sets less the hidden WhiteMat leave two, and the two overlay sets
    // bring the total to four.
    ASSERT_GE(frames.size(), 4u);
    // The overlay's sets stand first, in name order.
    EXPECT_EQ(frames[0]->Name(), QStringLiteral("Aaa Mine"));
    EXPECT_EQ(frames[1]->Name(), QStringLiteral("whitemat"));
    int whiteMats = 0;
    // Comparing without case counts both spellings, so a shipped WhiteMat listed beside the
    // overlay's whitemat would give 2.
    for (const auto &f : frames)
        whiteMats += f->Name().compare("WhiteMat", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(whiteMats, 1);
    // The overlay's set is the one read.
    ZF::CadreName = QStringLiteral("WhiteMat");
    // Six is the default width in Put, so the piece came from the overlay's whitemat although the
    // setting is spelled WhiteMat.
    EXPECT_EQ(ZF::GetCadreFromString("top")->Width(), 6);

    QStringList homes;
    for (const auto &h : ZF::DecorationEntries("home"))
        homes << h->Name();
    // Single files follow the same rule as folders: the overlay's button precedes the shipped
    // ones, and names starting with a dot are left out.
    EXPECT_EQ(homes.first(), QStringLiteral("MyHome.gif"));
    EXPECT_FALSE(homes.contains(".hidden.gif"));
}
