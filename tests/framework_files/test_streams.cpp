/*
 * Checks the text and binary streams that a file item opens, and the MacRoman conversion beneath
 * them. Readers decode lines or numbers from the file's bytes, while writers hold back their
 * output until Close, so several tests read the file both before and after it. A file that cannot
 * be opened gives nil and sets LastErrorCode on the item; trouble after opening is thrown as an
 * exception.
 */
#include "FilesTestSupport.h"
#include "framework/files/BinaryStream.h"
#include "framework/files/FolderItem.h"
#include "framework/files/TextEncoding.h"
#include "framework/files/TextStreams.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <sys/stat.h>

using namespace FilesTest;

TEST(TextInputStream, ReadsEveryLineEndingAndMacRomanLines) {
    Scratch s;
    // BOM, LF, CRLF, CR, a MacRoman line ("été" as 8E 74 8E), a UTF-8 line,
    // an empty line, and a last line without ending.
    QByteArray data = "\xEF\xBB\xBF"
                      "one\n"
                      "two\r\n"
                      "three\r"
                      "\x8E"
                      "t\x8E\n"
                      "\xC3\xA9t\xC3\xA9\r\n"
                      "\n"
                      "last";
    writeFile(s.path("descriptions"), data);
    auto in = s.item("descriptions")->OpenAsTextFile();
    ASSERT_FALSE(in.IsNil());
    QStringList lines;
    while (!in->EndOfFile())
        lines << in->ReadLine();
    // The encoding is judged line by line. 8E cannot begin a UTF-8 character, so that line is
    // taken as MacRoman, while C3 A9 in the next is valid UTF-8, and both give "été". CRLF counts
    // as one ending, or an empty line would follow "two".
    EXPECT_EQ(lines, (QStringList{"one", "two", "three", "été", "été", "", "last"}));
    // Past the end a read gives an empty string, just like a real empty line; only EndOfFile tells
    // them apart.
    EXPECT_EQ(in->ReadLine(), "");

    TextInputStream all(QByteArray("a\r\nb\rc"));
    // Unlike ReadLine, ReadAll keeps the line endings as they are in the data.
    EXPECT_EQ(all.ReadAll(), "a\r\nb\rc");
    auto missing = s.item("missing");
    EXPECT_TRUE(missing->OpenAsTextFile().IsNil());
    EXPECT_EQ(missing->LastErrorCode, FileError::NotFound);
}

TEST(TextEncoding, MacRomanMatchesPythonsCodec) {
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 missing";
    QByteArray out;
    // Python decodes all 256 byte values as MacRoman and prints them as UTF-8, which gives a
    // reference table independent of this code.
    ASSERT_EQ(TestSupport::Run("python3",
                               {"-c", "import sys; sys.stdout.buffer.write(bytes(range(256))"
                                      ".decode('mac_roman').encode('utf-8'))"},
                               &out),
              0);
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(TextEncoding::FromMacRoman(all), QString::fromUtf8(out));
    bool ok = false;
    // The way back must return every byte unchanged, so no two bytes may share a character.
    EXPECT_EQ(TextEncoding::ToMacRoman(QString::fromUtf8(out), &ok), all);
    EXPECT_TRUE(ok);
    // Characters outside MacRoman are reported through ok; what bytes come back for them is not
    // checked.
    TextEncoding::ToMacRoman("日本", &ok);
    EXPECT_FALSE(ok);
}

TEST(TextOutputStream, ReplacesOnlyWhenClosed) {
    Scratch s;
    writeFile(s.path("descriptions"), "former\n");
    auto file = s.item("descriptions");
    {
        auto out = file->CreateTextFile();
        ASSERT_FALSE(out.IsNil());
        out->WriteLine("new été");
        EXPECT_EQ(readFile(s.path("descriptions")), "former\n"); // not yet
        out->Close();
    }
    EXPECT_EQ(readFile(s.path("descriptions")), "new \xC3\xA9t\xC3\xA9\n");

    // A writer that fails part-way leaves the former file whole.
    try {
        auto out = file->CreateTextFile();
        out->WriteLine("half");
        // The exception destroys the writer before any Close, so "half" must be dropped.
        throw RuntimeException("stop");
    } catch (const RuntimeException &) {
    }
    EXPECT_EQ(readFile(s.path("descriptions")), "new \xC3\xA9t\xC3\xA9\n");
    EXPECT_EQ(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"descriptions"}); // no temporary left behind

    auto append = file->AppendToTextFile();
    append->Write("more");
    append->Close();
    // The file already ended with a newline, so the appended text starts a line of its own.
    EXPECT_TRUE(readFile(s.path("descriptions")).endsWith("\nmore"));
}

TEST(TextOutputStream, UnwritableFolderGivesNil) {
    if (TestSupport::RanAsOrdinaryUser())
        return;
    Scratch s;
    ASSERT_TRUE(QDir().mkdir(s.path("ro")));
    // Written before the folder is locked, since afterwards no file could be created in it.
    writeFile(s.path("ro/file"), "keep");
    ::chmod(QFile::encodeName(s.path("ro")).constData(), 0500);
    auto file = s.item("ro/file");
    EXPECT_TRUE(file->CreateTextFile().IsNil());
    EXPECT_NE(file->LastErrorCode, FileError::None);
    auto bin = file->OpenAsBinaryFile(true);
    // Both outcomes are accepted: a refusal at opening, or a stream that opens and then fails at
    // Close. In either case the file must still read "keep".
    if (!bin.IsNil()) { // the file itself is writable, its folder is not
        bin->Write("x");
        EXPECT_THROW(bin->Close(), IOException);
    }
    EXPECT_EQ(readFile(s.path("ro/file")), "keep");
    ::chmod(QFile::encodeName(s.path("ro")).constData(), 0700);
}

TEST(BinaryStream, BigEndianByDefaultLittleOnRequest) {
    Scratch s;
    auto out = s.item("data.bin")->CreateBinaryFile();
    ASSERT_FALSE(out.IsNil());
    out->WriteUInt32(0x00051607);
    out->WriteInt16(-2);
    out->WriteUInt8(7);
    // A length byte, then MacRoman: "Été" becomes 03 83 74 8E. The length counts the 3 encoded
    // bytes, not the 5 that UTF-8 would need.
    out->WritePString("Été");
    // The switch affects only what is written from here on; the reader below has to flip it at the
    // same point.
    out->LittleEndian = true;
    out->WriteUInt32(0x01020304);
    out->Close();
    // 4 + 2 + 1 + 4 + 4 bytes make 15. The length is explicit because the first byte is zero.
    const QByteArray expected = QByteArray("\x00\x05\x16\x07\xFF\xFE\x07\x03\x83t\x8E"
                                           "\x04\x03\x02\x01",
                                           15);
    EXPECT_EQ(readFile(s.path("data.bin")), expected);

    auto in = s.item("data.bin")->OpenAsBinaryFile(false);
    ASSERT_FALSE(in.IsNil());
    EXPECT_EQ(in->Length(), 15);
    EXPECT_EQ(in->ReadUInt32(), 0x00051607u);
    EXPECT_EQ(in->ReadInt16(), -2);
    EXPECT_EQ(in->ReadUInt8(), 7);
    EXPECT_EQ(in->ReadPString(), "Été");
    in->LittleEndian = true;
    EXPECT_EQ(in->ReadUInt32(), 0x01020304u);
    EXPECT_TRUE(in->EndOfFile());
    // A number needs all its bytes and throws at the end, whereas Read below returns what is left:
    // from position 13 of 15, two bytes.
    EXPECT_THROW(in->ReadUInt16(), IOException);
    in->SetPosition(13);
    EXPECT_EQ(in->Read(10).size(), 2); // what is left, no more
    // The stream was opened with false, for reading only.
    EXPECT_THROW(in->Write("x"), IOException);
    // A position before the start is moved to 0 rather than refused.
    in->SetPosition(-5);
    EXPECT_EQ(in->Position(), 0);
}

TEST(BinaryStream, ReadWriteChangesInPlaceOnlyAtClose) {
    Scratch s;
    writeFile(s.path("f"), QByteArray("\x00\x00\x00\x01", 4));
    auto io = s.item("f")->OpenAsBinaryFile(true);
    ASSERT_FALSE(io.IsNil());
    io->SetPosition(2);
    // Overwrites bytes 2 and 3; the next write lands at 4, the old end, and takes the size from 4
    // to 6. Until Close the disk still shows 4 bytes.
    io->WriteUInt16(0xABCD);
    io->WriteUInt16(0x1234); // grows the file
    EXPECT_EQ(readFile(s.path("f")).size(), 4);
    io->Close();
    EXPECT_EQ(readFile(s.path("f")), QByteArray("\x00\x00\xAB\xCD\x12\x34", 6));

    // Without a file the stream works on memory. Reading and writing share one position, hence the
    // step back to 0.
    BinaryStream memory;
    memory.WriteDouble(1.5);
    memory.SetPosition(0);
    EXPECT_DOUBLE_EQ(memory.ReadDouble(), 1.5);
}
