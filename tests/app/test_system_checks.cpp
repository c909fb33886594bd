/*
 * Checks the program's start-up conditions and declarations: which movie library versions and
 * processor families it accepts, how a reveal request reaches the file manager, and what each
 * declared file type holds. Most tests walk a table of cases and name the current row in the
 * failure trace. The reveal test swaps in a recording handler, so no file manager is needed.
 */
#include "app/AppFileTypes.h"
#include "app/ZuvuroSysteme.h"
#include "framework/files/FileTypes.h"
#include "framework/files/FolderItem.h"

#include <QSysInfo>
#include <gtest/gtest.h>

TEST(SystemChecks, MovieVersionReadsTheLeadingHexDigit) {
    struct Case {
        quint32 value;
        bool accepted;
        const char *major, *minor;
    };
    // Digits count from the first that is not zero: 0x07608000 reads as 7608000, so major 7 and
    // minor 6, while 0x00000100 gives 1 and 0. Majors 7 to 9 pass here. Both texts are filled in
    // for refused versions too.
    const Case cases[] = {
        {0x07608000u, true, "7", "6"},  {0x07A00000u, true, "7", "A"}, // a letter as minor
        {0x08000000u, true, "8", "0"},  {0x09100000u, true, "9", "1"},
        {0x06508000u, false, "6", "5"}, {0x0A000000u, false, "A", "0"}, // a letter reads as 0
        {0x00000100u, false, "1", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        QString major, minor;
        EXPECT_EQ(ZuvuroSysteme::MovieVersionAccepted(c.value, &major, &minor), c.accepted);
        EXPECT_EQ(major, QString::fromLatin1(c.major));
        EXPECT_EQ(minor, QString::fromLatin1(c.minor));
    }
    // The libraries this program is linked with pass.
    EXPECT_TRUE(ZuvuroSysteme::MovieVersionAccepted(ZuvuroSysteme::MovieLibraryVersion()));
}

TEST(SystemChecks, ProcessorFamilies) {
    using namespace ZuvuroSysteme;
    struct Case {
        const char *arch;
        bool accepted;
    };
    const Case cases[] = {{"x86_64", true},   {"i386", true},     {"arm64", true}, {"arm", true},
                          {"riscv64", false}, {"power64", false}, {"mips", false}, {"", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arch);
        EXPECT_EQ(ProcessorAccepted(ProcessorFamilyOf(QString::fromLatin1(c.arch))), c.accepted);
    }
    EXPECT_FALSE(ProcessorAccepted(0));
    // The machine running the test must itself belong to an accepted family; on riscv64, refused
    // in the table above, this would fail.
    EXPECT_TRUE(ProcessorAccepted(ProcessorFamilyOf(QSysInfo::currentCpuArchitecture())));
}

namespace {
// Kept at file scope because a plain function used as the handler has no captures to store the
// path in.
QString revealed;
bool RecordReveal(const QString &path) {
    revealed = path;
    return true;
}
} // namespace

TEST(SystemChecks, RevealAsksTheFileManagerForTheItem) {
    ZuvuroSysteme::SetRevealHandler(RecordReveal);
    ZuvuroSysteme::RevealItemInFinder(GetFolderItem(QStringLiteral("/tmp")));
    // Takes the recorder out again, so that later reveals no longer end up in it.
    ZuvuroSysteme::SetRevealHandler(nullptr);
    EXPECT_EQ(revealed, QStringLiteral("/tmp"));
    // Only the reveal request is known.
    EXPECT_FALSE(ZuvuroSysteme::SendItemAE("misc", "actv", "MACS", GetFolderItem("/tmp")));
}

TEST(FileTypeDeclarations, TheFiveTypes) {
    // Declares the types before the lookups below.
    FileTypes::Initialize();
    struct Case {
        const char *name, *type, *creator, *extension;
        bool container;
    };
    const Case cases[] = {
        {"preference", "VgNp", "VgNa", "", false},
        {"document", "VgNd", "VgNa", "", true},
        {"any", "", "", "", false},
        {"special/folder", "fold", "MACS", "", false},
        {"settings", "VgNs", "VgNa", "vgs", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto t = FileTypes::Find(QString::fromLatin1(c.name));
        // Stops before the optional is read, since the checks below dereference it.
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->MacType, QString::fromLatin1(c.type));
        EXPECT_EQ(t->MacCreator, QString::fromLatin1(c.creator));
        // Joining compares the whole list at once: a second extension would show up after a comma.
        EXPECT_EQ(t->Extensions.join(","), QString::fromLatin1(c.extension));
        EXPECT_EQ(t->Container, c.container);
    }
}
