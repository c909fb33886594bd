#include "framework/files/FolderItem.h"
#include "framework/files/HeaderMemo.h"
#include "framework/graphics/PictureFiles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using TestSupport::HasTool;
namespace TS = TestSupport;

namespace {

// A picture with some detail everywhere, so that JPEG sizes mean something.
Ref<Picture> Textured(int w, int h) {
    Ref<Picture> p = NewPicture(w, h, 32);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 26);
            p->SetPixel(x, y,
                        Color::RGB((x * 255 / w + noise) & 255, (y * 255 / h) & 255,
                                   ((x ^ y) + noise) & 255));
        }
    return p;
}

QString Identify(const QString &format, const QString &path) {
    QByteArray out;
    if (TS::Run("identify", {"-format", format, path}, &out) != 0)
        return QStringLiteral("<identify failed>");
    return QString::fromUtf8(out).trimmed();
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A field of one of the kernel's accounts of this process: "rchar: " of
// /proc/self/io (bytes read through the system), "VmRSS:" or "VmHWM:" of
// /proc/self/status (kB); -1 when there is none.
qint64 ProcField(const char *file, const char *field) {
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

qint64 BytesRead() {
    return ProcField("/proc/self/io", "rchar:");
}

// How much more memory (kB) the process held at its peak while f ran than
// before: the pixels a decoding held, whatever the machine's load.
template <class F> qint64 PeakGrowthKb(F f) {
    QFile clear("/proc/self/clear_refs");
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    const qint64 before = ProcField("/proc/self/status", "VmRSS:");
    f();
    return ProcField("/proc/self/status", "VmHWM:") - before;
}

} // namespace

TEST(PictureFiles, LargeJPEGIsProbedFromItsHeaderAndDecodedSmallByTheCodec) {
    if (!HasTool("convert"))
        GTEST_SKIP() << "ImageMagick missing";
    QTemporaryDir dir;
    const QString path = dir.filePath("large.jpg");
    // A little grain keeps the file at a couple of megabytes, as a photo's:
    // a smooth gradient alone would be hardly larger than its header.
    ASSERT_EQ(TS::Run("convert",
                      {"-size", "4000x3000", "gradient:red-blue", "-swirl", "120", "-seed", "7",
                       "-attenuate", "0.25", "+noise", "Gaussian", "-quality", "90", path}),
              0);

    QString why;
    // The first reading loads the image plug-ins, which reads their files.
    EXPECT_EQ(PictureFileSize(path, &why), QSize(4000, 3000)) << why.toStdString();
    const qint64 fileBytes = QFileInfo(path).size();
    const qint64 readBefore = BytesRead();
    ASSERT_GE(readBefore, 0) << "the kernel keeps no account of the bytes read";
    EXPECT_EQ(PictureFileSize(path), QSize(4000, 3000));
    const qint64 probe = BytesRead() - readBefore;
    const qint64 full = PeakGrowthKb([&] {
        Ref<Picture> p = OpenPicture(path);
        ASSERT_FALSE(p.IsNil());
        EXPECT_EQ(p->Width(), 4000);
    });
    ASSERT_GE(full, 0) << "the kernel keeps no peak of the memory held";
    const qint64 eighth = PeakGrowthKb([&] {
        Ref<Picture> p = OpenPictureScaled(path, 500, 375);
        ASSERT_FALSE(p.IsNil());
        EXPECT_EQ(p->Width(), 500);
        EXPECT_EQ(p->Height(), 375);
    });
    const qint64 thumb = PeakGrowthKb([&] { OpenPictureScaled(path, 100, 75); });
    std::printf("file %lld kB, probe read %lld bytes; peak growth: full %lld kB, 1/8 %lld kB, "
                "thumbnail %lld kB\n",
                fileBytes / 1024, probe, full, eighth, thumb);
    // Telling the size reads the header and a few buffers' worth after it,
    // never the file.
    ASSERT_GT(fileBytes, 1 << 20);
    EXPECT_LT(probe * 10, fileBytes) << probe << " bytes read to tell the size";
    // Whole, the 12 megapixels take 46,875 kB. At 1/8 the codec hands out 63
    // pixels of 64 fewer, and no decoding of the whole picture comes first:
    // what is held then is the file's bytes and the small picture.
    EXPECT_GT(full, 4000 * 3000 * 4 / 1024 * 9 / 10);
    EXPECT_LT(eighth * 4, full);
    EXPECT_LT(thumb * 4, full);

    // The reduced picture is the picture: red on the left, blue on the right
    // at the top of the gradient's swirl-free corners.
    Ref<Picture> small = OpenPictureScaled(path, 500, 375);
    const Color corner = small->Pixel(1, 1), other = small->Pixel(1, 373);
    EXPECT_GT(corner.Red, 200);
    EXPECT_GT(other.Blue, 200);
}

TEST(PictureFiles, JPEGQualityFollowsTheCodecScale) {
    QTemporaryDir dir;
    Ref<Picture> p = Textured(256, 192);
    qint64 last = 0;
    int lastQ = 0;
    for (int q : {0, 128, 256, 512, 768, 1024}) {
        const QString path = dir.filePath(QStringLiteral("q%1.jpg").arg(q));
        QString why;
        ASSERT_TRUE(SavePictureAsJPEG(*p, path, q, &why)) << why.toStdString();
        const qint64 size = QFileInfo(path).size();
        EXPECT_GT(size, last) << "quality " << q;
        last = size;
        if (HasTool("identify")) {
            EXPECT_EQ(Identify("%m %w %h", path), "JPEG 256 192") << q;
            const int estimated = Identify("%Q", path).toInt();
            EXPECT_GE(estimated, lastQ) << q;
            lastQ = estimated;
        }
        Ref<Picture> back = OpenPicture(path);
        ASSERT_FALSE(back.IsNil());
        EXPECT_EQ(back->Width(), 256);
    }
    if (HasTool("identify")) {
        EXPECT_GE(Identify("%Q", dir.filePath("q1024.jpg")).toInt(), 98);
        EXPECT_NEAR(Identify("%Q", dir.filePath("q512.jpg")).toInt(), 50, 3);
    }
    // Out-of-scale qualities are held to the scale, not refused.
    EXPECT_TRUE(SavePictureAsJPEG(*p, dir.filePath("over.jpg"), 5000));
    EXPECT_EQ(QFileInfo(dir.filePath("over.jpg")).size(),
              QFileInfo(dir.filePath("q1024.jpg")).size());
}

TEST(PictureFiles, PNGKeepsTheMaskAsItsAlpha) {
    QTemporaryDir dir;
    const QString path = dir.filePath("banner.png");
    Ref<Picture> p = NewPicture(4, 2, 32);
    p->Graphics().ForeColor = Color(10, 120, 250);
    p->Graphics().FillRect(0, 0, 4, 2);
    Ref<Picture> mask = p->Mask();
    const int greys[4] = {0, 0x44, 128, 255};
    for (int x = 0; x < 4; ++x)
        mask->SetPixel(x, 0, Color::RGB(greys[x], greys[x], greys[x]));
    QString why;
    ASSERT_TRUE(SavePictureAsPNG(*p, path, &why)) << why.toStdString();

    if (HasTool("identify")) {
        EXPECT_EQ(Identify("%m %w %h", path), "PNG 4 2");
        QByteArray out;
        ASSERT_EQ(TS::Run("convert", {path, "-alpha", "extract", "-depth", "8", "txt:-"}, &out), 0);
        // ImageMagick's own reading of the alpha: 255 - mask grey.
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(
                out.contains(QStringLiteral("%1,0: (%2,").arg(x).arg(255 - greys[x]).toUtf8()))
                << x << "\n"
                << out.toStdString();
    }

    Ref<Picture> back = OpenPicture(path);
    ASSERT_FALSE(back.IsNil());
    ASSERT_TRUE(back->HasMask());
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(back->Mask()->Pixel(x, 0).Red, greys[x]) << x;
        EXPECT_EQ(back->Mask()->Pixel(x, 1), Color(0, 0, 0)) << x;
    }
    // Colour survives under the mask, even where it is fully transparent.
    EXPECT_EQ(back->Pixel(0, 0), Color(10, 120, 250));
    EXPECT_EQ(back->Pixel(3, 0), Color(10, 120, 250));

    // A picture without a mask makes an opaque PNG and reads back without one.
    const QString plain = dir.filePath("plain.png");
    ASSERT_TRUE(SavePictureAsPNG(*Textured(8, 8), plain));
    Ref<Picture> again = OpenPicture(plain);
    ASSERT_FALSE(again.IsNil());
    EXPECT_FALSE(again->HasMask());
}

TEST(PictureFiles, OtherFormatsAndColourModelsRead) {
    if (!HasTool("convert"))
        GTEST_SKIP() << "ImageMagick missing";
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QStringList args;
        Color expect;
        int tolerance;
    } cases[] = {
        {"a.gif", {"-size", "6x4", "xc:#3366cc"}, Color(0x33, 0x66, 0xcc), 2},
        {"a.tif", {"-size", "6x4", "xc:#3366cc"}, Color(0x33, 0x66, 0xcc), 0},
        {"a.bmp", {"-size", "6x4", "xc:#3366cc"}, Color(0x33, 0x66, 0xcc), 0},
        {"grey.jpg",
         {"-size", "6x4", "xc:#808080", "-colorspace", "Gray"},
         Color(128, 128, 128),
         3},
        // Print shops' CMYK JPEGs store inverted inks with an Adobe marker.
        {"cmyk.jpg",
         {"-size", "6x4", "xc:#cc3322", "-colorspace", "CMYK"},
         Color(0xcc, 0x33, 0x22),
         12},
        // A PNG named .jpg is still read by what it holds.
        {"png-named.jpg", {"-size", "6x4", "xc:#3366cc", "png:%1"}, Color(0x33, 0x66, 0xcc), 0},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(c.name);
        QStringList args = c.args;
        if (args.last().contains("%1"))
            args.last() = args.last().arg(path);
        else
            args << path;
        ASSERT_EQ(TS::Run("convert", args), 0) << c.name;
        EXPECT_EQ(PictureFileSize(path), QSize(6, 4)) << c.name;
        QString why;
        Ref<Picture> p = OpenPicture(path, &why);
        ASSERT_FALSE(p.IsNil()) << c.name << ": " << why.toStdString();
        const Color got = p->Pixel(3, 2);
        EXPECT_NEAR(got.Red, c.expect.Red, c.tolerance) << c.name;
        EXPECT_NEAR(got.Green, c.expect.Green, c.tolerance) << c.name;
        EXPECT_NEAR(got.Blue, c.expect.Blue, c.tolerance) << c.name;
        Ref<Picture> scaled = OpenPictureScaled(path, 3, 2);
        ASSERT_FALSE(scaled.IsNil()) << c.name;
        EXPECT_EQ(QSize(scaled->Width(), scaled->Height()), QSize(3, 2)) << c.name;
    }
}

TEST(PictureFiles, BrokenFilesFailCleanly) {
    QTemporaryDir dir;
    const QString good = dir.filePath("good.jpg");
    ASSERT_TRUE(SavePictureAsJPEG(*Textured(320, 240), good, 768));
    const QByteArray jpeg = TS::ReadFile(good);
    const QString goodPng = dir.filePath("good.png");
    ASSERT_TRUE(SavePictureAsPNG(*Textured(320, 240), goodPng));
    const QByteArray png = TS::ReadFile(goodPng);

    // A whole file whose header promises 65500 x 65500 pixels.
    QByteArray promising = jpeg;
    for (qsizetype i = 0; i + 9 < promising.size(); ++i)
        if (uchar(promising[i]) == 0xFF && (uchar(promising[i + 1]) & 0xFE) == 0xC0) {
            for (int at : {5, 7}) {
                promising[i + at] = char(0xFF);
                promising[i + at + 1] = char(0xDC);
            }
            break;
        }
    ASSERT_NE(promising, jpeg);

    struct Case {
        std::string name;
        QByteArray bytes;
    } cases[] = {
        {"promises-more.jpg", promising},
        {"half.jpg", jpeg.left(jpeg.size() / 2)},
        {"tenth.jpg", jpeg.left(jpeg.size() / 10)},
        {"most.jpg", jpeg.left(jpeg.size() * 9 / 10)},
        {"header-only.jpg", jpeg.left(700)},
        {"soi-only.jpg", jpeg.left(3)},
        {"half.png", png.left(png.size() / 2)},
        {"notes.jpg", QByteArray("These are not the pixels you are looking for.\n")},
        {"empty.png", QByteArray()},
        {"zeros.tif", QByteArray(4096, '\0')},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (HasTool("convert")) {
        // Qt's GIF and BMP readers return half a picture as a whole one, and
        // a progressive JPEG reads all its data before the first row.
        for (const char *name : {"p.gif", "p.bmp", "p.tif", "progressive.jpg"}) {
            const QString path = dir.filePath(name);
            ASSERT_EQ(TS::Run("convert",
                              {"-size", "120x80", "plasma:fractal", "-interlace", "JPEG", path}),
                      0);
            ASSERT_FALSE(OpenPicture(path).IsNil()) << name << " whole";
            const QByteArray bytes = TS::ReadFile(path);
            all.push_back({name, bytes.left(bytes.size() / 2)});
        }
    }
    for (const auto &c : all) {
        const QString path = dir.filePath(QString::fromStdString("broken-" + c.name));
        WriteBytes(path, c.bytes);
        QString why;
        EXPECT_TRUE(OpenPicture(path, &why).IsNil()) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
        EXPECT_TRUE(OpenPictureScaled(path, 40, 30).IsNil()) << c.name;
    }
    // A JPEG without its end marker still holds every row: it reads.
    const QString noEnd = dir.filePath("no-end-marker.jpg");
    ASSERT_TRUE(jpeg.endsWith("\xFF\xD9"));
    WriteBytes(noEnd, jpeg.left(jpeg.size() - 2));
    Ref<Picture> whole = OpenPicture(noEnd);
    ASSERT_FALSE(whole.IsNil());
    EXPECT_EQ(whole->Pixel(319, 239), OpenPicture(good)->Pixel(319, 239));

    // The header of a truncated JPEG is whole, so its size is still known;
    // only the pixels are missing.
    EXPECT_EQ(PictureFileSize(dir.filePath("broken-half.jpg")), QSize(320, 240));
    EXPECT_FALSE(PictureFileSize(dir.filePath("broken-notes.jpg")).isValid());
    EXPECT_FALSE(PictureFileSize(dir.filePath("broken-empty.png")).isValid());
    EXPECT_FALSE(PictureFileSize(dir.filePath("missing.jpg")).isValid());
    EXPECT_TRUE(OpenPicture(dir.filePath("missing.jpg")).IsNil());
    EXPECT_TRUE(OpenPictureScaled(good, 0, 10).IsNil());
}

TEST(PictureFiles, WritesReplaceWholeFilesOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    WriteBytes(path, "the old picture");
    ASSERT_TRUE(SavePictureAsJPEG(*Textured(64, 48), path, 512));
    EXPECT_EQ(PictureFileSize(path), QSize(64, 48));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"photo.jpg"})
        << "no temporary file is left behind";

    // A folder that does not exist: a failure with a reason, nothing made.
    QString why;
    EXPECT_FALSE(SavePictureAsJPEG(*Textured(8, 8), dir.filePath("gone/x.jpg"), 512, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));

    // A target that is a folder cannot be replaced; it stays as it was.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.png"));
    EXPECT_FALSE(SavePictureAsPNG(*Textured(8, 8), dir.filePath("taken.png")));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.png")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"photo.jpg"});
}

TEST(PictureFiles, FolderItemsOpenAndSaveLikePaths) {
    QTemporaryDir dir;
    auto item = MakeRef<FolderItem>(dir.filePath("badge.jpg"));
    ASSERT_TRUE(SavePictureAsJPEG(*Textured(30, 20), item, 512));
    EXPECT_EQ(PictureFileSize(item), QSize(30, 20));
    Ref<Picture> p = OpenAsPicture(item);
    ASSERT_FALSE(p.IsNil());
    EXPECT_EQ(p->Height(), 20);
    EXPECT_TRUE(OpenAsPicture(MakeRef<FolderItem>(dir.filePath("none.jpg"))).IsNil());
    Ref<FolderItem> nil;
    EXPECT_THROW(OpenAsPicture(nil), NilObjectException);
    EXPECT_THROW(SavePictureAsPNG(*p, nil), NilObjectException);
}

// Every way of reading a photo turns it as its EXIF orientation says, in the
// two formats that carry one: sizes, whole pictures, exact reductions and
// the codec's own reductions all match the same photo stored upright, which
// ImageMagick turns and stores without a tag.
TEST(PictureFiles, PhotosReadUprightWhateverTheirOrientation) {
    if (!HasTool("convert") || !HasTool("exiftool"))
        GTEST_SKIP() << "needs ImageMagick and exiftool";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Four colours in the four quarters tell the eight ways apart.
    const auto quarters = [](const QString &path) {
        return QStringList{"-size",
                           "320x200",
                           "xc:white",
                           "-fill",
                           "red",
                           "-draw",
                           "rectangle 0,0 159,99",
                           "-fill",
                           "blue",
                           "-draw",
                           "rectangle 160,0 319,99",
                           "-fill",
                           "green",
                           "-draw",
                           "rectangle 0,100 159,199",
                           "-quality",
                           "95",
                           path};
    };
    // The colour of the picture at a fraction of its width and height.
    const auto at = [](const Picture &p, double fx, double fy) {
        return QColor(p.Image().pixel(int(fx * p.Width()), int(fy * p.Height())));
    };
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               60;
    };
    for (const QString ext : {"jpg", "tif", "png"}) {
        const QString stored = dir.filePath("stored." + ext);
        ASSERT_EQ(TS::Run("convert", quarters(stored)), 0);
        for (int tag = 1; tag <= 8; ++tag) {
            SCOPED_TRACE(QString("%1, orientation %2").arg(ext).arg(tag).toStdString());
            const QString turned = dir.filePath(QString("turned%1.%2").arg(tag).arg(ext));
            const QString upright = dir.filePath(QString("upright%1.%2").arg(tag).arg(ext));
            QFile::remove(turned);
            ASSERT_TRUE(QFile::copy(stored, turned));
            ASSERT_EQ(TS::Run("exiftool", {"-q", "-overwrite_original",
                                           QString("-Orientation#=%1").arg(tag), turned}),
                      0);
            ASSERT_TRUE(TS::WriteUpright(turned, tag, upright));
            const QSize size = tag >= 5 ? QSize(200, 320) : QSize(320, 200);
            EXPECT_EQ(PictureFileSize(turned), size);
            EXPECT_EQ(PictureFileSize(upright), size);
            const Ref<Picture> reference = OpenPicture(upright);
            ASSERT_TRUE(reference);
            const Ref<Picture> reads[] = {
                OpenPicture(turned), OpenPictureScaled(turned, size.width() / 2, size.height() / 2),
                OpenPictureCovering(turned, size.width() / 4, size.height() / 4)};
            for (const Ref<Picture> &read : reads) {
                ASSERT_TRUE(read);
                EXPECT_EQ(read->Width() < read->Height(), tag >= 5);
                for (const double fx : {0.25, 0.75})
                    for (const double fy : {0.25, 0.75})
                        EXPECT_TRUE(near(at(*read, fx, fy), at(*reference, fx, fy)))
                            << read->Width() << "x" << read->Height() << " at " << fx << ", " << fy;
            }
        }
    }
}

// A whole JPEG whose frame header is made to promise far more pixels than
// its data holds: the codec would make the rest up as grey. Read straight, at
// a fraction, or only probed, it is no picture.
TEST(PictureFiles, AHeaderPromisingMoreThanTheDataHoldsIsNoPicture) {
    QTemporaryDir dir;
    const QString good = dir.filePath("good.jpg");
    ASSERT_TRUE(SavePictureAsJPEG(*Textured(400, 300), good, 512));
    QByteArray jpeg = TS::ReadFile(good);
    int at = 2;
    while (at + 9 < jpeg.size() && uchar(jpeg[at + 1]) != 0xC0)
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    ASSERT_EQ(uchar(jpeg[at + 1]), 0xC0);
    for (int side : {at + 5, at + 7}) {
        jpeg[side] = char(0xFF);
        jpeg[side + 1] = char(0xDC); // 65500
    }
    const QString huge = dir.filePath("huge.jpg");
    WriteBytes(huge, jpeg);
    ASSERT_EQ(PictureFileSize(huge), QSize(65500, 65500));
    QString why;
    EXPECT_TRUE(OpenPictureCovering(huge, 512, 512, &why).IsNil());
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(OpenPictureScaled(huge, 512, 512).IsNil());
    EXPECT_TRUE(OpenPicture(huge).IsNil());
    EXPECT_FALSE(PictureFileReadable(huge));
}

// A picture's size is read from its header once for the file as it is: asked
// again, it is answered without a read, and after each change of the file
// (or a new read of the folder) it is read again and says what identify
// says. A file that tells no size says why every time.
TEST(PictureFiles, AHeaderIsReadOnceForTheFileAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    const QString wide = dir.filePath("wide.jpg"), tall = dir.filePath("tall.jpg");
    ASSERT_TRUE(SavePictureAsJPEG(*Textured(320, 240), wide, 768));
    ASSERT_TRUE(SavePictureAsJPEG(*Textured(120, 200), tall, 768));
    ASSERT_TRUE(QFile::copy(wide, path));
    Files::ForgetHeaders();
    EXPECT_EQ(PictureFileSize(path), QSize(320, 240));

    const struct {
        const char *change;
        std::function<void()> make;
        bool readAgain;
    } cases[] = {
        {"none", [] {}, false},
        {"rewritten in place", [&] { WriteBytes(path, TS::ReadFile(tall)); }, true},
        {"asked once more", [] {}, false},
        {"replaced by a rename",
         [&] {
             ASSERT_TRUE(QFile::copy(wide, path + ".new"));
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(path + ".new", path));
         },
         true},
        {"a new read of the folder", [] { Files::ForgetHeaders(); }, true},
        {"gone", [&] { ASSERT_TRUE(QFile::remove(path)); }, true},
        {"broken", [&] { WriteBytes(path, "These are not the pixels.\n"); }, true},
        {"broken, asked again", [] {}, false},
    };
    for (const auto &c : cases) {
        c.make();
        const int reads = Files::HeaderReads();
        QString why;
        const QSize size = PictureFileSize(path, &why);
        EXPECT_EQ(Files::HeaderReads() > reads, c.readAgain) << c.change;
        const QString seen = QFileInfo::exists(path) ? Identify("%wx%h", path) : "gone";
        if (size.isValid()) {
            EXPECT_EQ(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), seen)
                << c.change;
            EXPECT_TRUE(why.isEmpty()) << c.change;
        } else {
            EXPECT_TRUE(seen == "gone" || seen == "<identify failed>") << c.change << ": " << seen;
            EXPECT_FALSE(why.isEmpty()) << c.change;
        }
    }
}
