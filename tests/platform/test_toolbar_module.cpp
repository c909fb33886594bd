// The toolbar registry, its handlers and helpers, and items on their own.
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Toolbar.h"
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFString.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "platform/toolbar/HIToolbarModule.h"
#include "tests/platform/ToolbarTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QFile>

using namespace HIToolbox;
using HIToolbarModule::OSTypeToUInt32;
using TestSupport::ToolbarItemId;

namespace {

// Exercises the layer beneath the toolbar's window: four-character codes, pictures and files
// turned into bytes, the registry, the event handlers and single items. The handler tests build a
// ToolboxEvent from a class code and a kind, attach an array or string by its handle, and call the
// handler directly with the toolbar's handle. The handler answers through that array and its
// status, where eventNotHandledErr means the event was left alone. Tests on this fixture call
// Open() first, since that puts the toolbar into the registry; the others need no window.
class Module : public ToolbarFixture {};

uint32_t Code(const char *text) {
    return OSTypeToUInt32(QString::fromLatin1(text));
}

} // namespace

TEST(ToolbarCodes, FourCharacterCodes) {
    EXPECT_EQ(HIToolbarModule::SmartReverse("tcfg"), "gfct");
    EXPECT_EQ(HIToolbarModule::Reverse("x"), "x");
    EXPECT_EQ(HIToolbarModule::Reverse(""), "");
    // The first character lands in the highest byte: m, a, r, r are 6D, 61, 72, 72.
    EXPECT_EQ(Code("marr"), 0x6D617272u);
    EXPECT_EQ(Code("cfst") >> 24, 0x63u);
    EXPECT_EQ(Code("cfst") & 0xFF, 0x74u);
    // The codes differ only in their last character, so the upper three bytes cancel out and 0x1D
    // remains.
    EXPECT_EQ(Code("tbii") ^ Code("tbit"), 0x69u ^ 0x74u);
}

TEST(ToolbarCodes, PicturesAndFilesAsBytes) {
    auto picture = MakeRef<Picture>(32, 32, 32);
    ::Graphics &mask = picture->Mask()->Graphics();
    mask.ForeColor = Color(255, 255, 255);
    // Covers x from 0 to 15, so the pixel read at x 5 lies inside the white part and the one at x
    // 20 outside it.
    mask.FillRect(0, 0, 16, 32);
    const Ref<MemoryBlock> png = HIToolbarModule::AsMemoryBlock(picture);
    // The eight bytes that open every PNG file, compared with an explicit length.
    EXPECT_EQ(png->StringValue(0, 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    const QImage decoded = QImage::fromData(png->ToByteArray(), "PNG");
    EXPECT_EQ(decoded.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(decoded.pixel(20, 5)), 255); // black mask: shown
    EXPECT_EQ(qAlpha(decoded.pixel(5, 5)), 0);    // the white half: left out
    // Made in memory: nothing is left in the temporary folder.
    EXPECT_FALSE(SpecialFolder::Temporary()->Child("TempIcon.jpg")->Exists());
    // The empty reference is typed to pick the overload for pictures; the one for files is tried
    // below.
    EXPECT_THROW(HIToolbarModule::AsMemoryBlock(Ref<Picture>()), NilObjectException);

    QTemporaryDir dir;
    const QString path = dir.path() + "/bytes";
    TestSupport::WriteFile(path, "0123456789");
    EXPECT_EQ(HIToolbarModule::AsMemoryBlock(GetFolderItem(path))->ToByteArray(), "0123456789");
    EXPECT_THROW(HIToolbarModule::AsMemoryBlock(GetFolderItem(dir.path() + "/none")),
                 NilObjectException);
    EXPECT_THROW(HIToolbarModule::AsMemoryBlock(Ref<FolderItem>()), NilObjectException);
}

TEST_F(Module, TheRegistryHoldsEachToolbarOnce) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(HIToolbarModule::Count(), 1);
    // Open() has registered the toolbar already, so adding it again must change nothing.
    HIToolbarModule::Append(toolbar);
    EXPECT_EQ(HIToolbarModule::Count(), 1);
    EXPECT_EQ(HIToolbarModule::IndexOf(toolbar), 0);
    EXPECT_FALSE(HIToolbarModule::FindToolbar(0));
    EXPECT_EQ(HIToolbarModule::ToolbarOf(window.raw()).raw(), toolbar.raw());
    auto stranger = MakeRef<HIToolbar>();
    // Handle 0 must match no entry, or this call would take out the wrong toolbar.
    HIToolbarModule::Remove(stranger); // unregistered, handle 0
    EXPECT_EQ(HIToolbarModule::Count(), 1);

    // Dropping the registry ends its toolbars, whose ends find it empty.
    std::weak_ptr<HIToolbar> weak = toolbar.shared();
    // Gives up the test's own reference. That the toolbar lives on shows the registry holds one,
    // and that it ends after DropAll shows nothing else does.
    toolbar = nullptr;
    EXPECT_FALSE(weak.expired());
    HIToolbarModule::DropAll();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(HIToolbarModule::Count(), 0);
}

TEST_F(Module, TheHandlersAnswerOnlyWhatTheyServe) {
    ASSERT_TRUE(Open());
    const int32_t ref = toolbar->Handle();
    CFMutableArray array;
    ToolboxEvent allowed(Code("tbar"), 2);
    allowed.SetParameter(Code("marr"), Code("cfma"), array.Handle());
    // The handler fills the caller's array, found through the handle in the event; the 29 entries
    // match the toolbar's Count().
    EXPECT_EQ(HIToolbarModule::GetAllowedIdentifiers(0, allowed, ref), noErr);
    EXPECT_EQ(array.Count(), 29);
    // Not a toolbar event, no array, no toolbar: not handled.
    ToolboxEvent other(Code("tbit"), 2);
    // Same kind and same array as the event served above, so only the class differs.
    other.SetParameter(Code("marr"), Code("cfma"), array.Handle());
    EXPECT_EQ(HIToolbarModule::GetAllowedIdentifiers(0, other, ref), eventNotHandledErr);
    ToolboxEvent bare(Code("tbar"), 1);
    EXPECT_EQ(HIToolbarModule::GetDefaultIdentifiers(0, bare, ref), eventNotHandledErr);
    EXPECT_EQ(HIToolbarModule::GetDefaultIdentifiers(0, allowed, 0), eventNotHandledErr);

    // Defaults come as the owner lists them, repeats included.
    CFMutableArray defaults;
    ToolboxEvent ask(Code("tbar"), 1);
    ask.SetParameter(Code("marr"), Code("cfma"), defaults.Handle());
    EXPECT_EQ(HIToolbarModule::GetDefaultIdentifiers(0, ask, ref), noErr);
    EXPECT_EQ(defaults.Count(), 22);
    // Index 5 is the second separator, after the one at index 1, so a list without repeats would
    // fail here.
    EXPECT_EQ(RefCast<CFString>(defaults.Value(5))->Value(), StandardToolbarItem::Separator);

    // Change kinds 5 to 9 only.
    int added = 0;
    toolbar->ItemAdded = [&] { ++added; };
    // 4 and 10 lie just outside the served range, and 5 is the kind that raises ItemAdded, so the
    // counter ends at 1.
    for (uint32_t kind : {4u, 5u, 10u}) {
        ToolboxEvent change(Code("tbar"), kind);
        EXPECT_EQ(HIToolbarModule::ToolbarDelegate(0, change, ref),
                  kind == 5 ? noErr : eventNotHandledErr);
    }
    EXPECT_EQ(added, 1);

    // A refused item: not handled, no item written, nothing left behind.
    const CFString refused("com.example.other");
    // Counted after the refused string is made, so an item created and not released would show as
    // a higher number below.
    const int64_t live = CFRuntime::LiveObjects();
    ToolboxEvent create(Code("tbar"), 3);
    create.SetParameter(Code("tbii"), Code("cfst"), refused.Handle());
    EXPECT_EQ(HIToolbarModule::CreateToolbarItem(0, create, ref), eventNotHandledErr);
    EXPECT_EQ(create.GetParameter(Code("tbit"), Code("tbit"), nullptr), eventParameterNotFoundErr);
    EXPECT_EQ(CFRuntime::LiveObjects(), live);

    // A click on an item whose toolbar is not registered is left alone.
    HIToolbarItem loose(ToolbarItemId("step1"));
    ToolboxEvent click(Code("tbit"), 8);
    EXPECT_EQ(HIToolbarModule::ToolbarDelegate(0, click, loose.Handle()), eventNotHandledErr);
    EXPECT_TRUE(clicks.isEmpty());
    // The test gives back the item's reference itself, once the handler has been called.
    CFRelease(loose.Handle());
}

TEST(ToolbarItems, AnItemOnItsOwn) {
    HIToolbarItem item(QStringLiteral("org.vignora.Test.item"));
    EXPECT_EQ(item.Identifier(), "org.vignora.Test.item");
    EXPECT_FALSE(item.Toolbar());
    EXPECT_EQ(item.ToolbarHandle(), 0);
    EXPECT_TRUE(item.Enabled());
    EXPECT_FALSE(item.Selected());
    item.SetCommandID("VgNa");
    EXPECT_EQ(item.CommandID(), "VgNa");
    item.SetSelected(true);
    EXPECT_TRUE(item.Selected());
    EXPECT_FALSE(item.AllowDuplicates());

    // Help tags: both are sent at every assignment.
    QAction *action =
        qobject_cast<ToolbarItem *>(CFRuntimeObject(item.Handle(), HIToolbox::ToolbarItemTypeID()))
            ->Action();
    // With no short tag set, the long one serves as tool tip too. Setting the short tag later
    // replaces the tool tip and leaves the status tip as it was.
    item.SetLongHelpTag("the long one");
    EXPECT_EQ(action->toolTip(), "the long one");
    EXPECT_EQ(action->statusTip(), "the long one");
    item.SetHelpTag("short");
    EXPECT_EQ(action->toolTip(), "short");
    EXPECT_EQ(action->statusTip(), "the long one");
    // Another object around the same item starts without them.
    HIToolbarItem other(item.Handle());
    EXPECT_EQ(other.HelpTag(), "");
    EXPECT_EQ(other.LongHelpTag(), "");
    EXPECT_EQ(other.Identifier(), "org.vignora.Test.item");

    // Images: a PNG file, bytes that are no PNG, a system icon.
    QTemporaryDir dir;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    red.save(dir.path() + "/red.png");
    item.SetImageFromFile(GetFolderItem(dir.path() + "/red.png"));
    // The key identifies the icon's content, so an equal key later proves that a failed call left
    // the old image in place.
    const qint64 key = action->icon().cacheKey();
    EXPECT_FALSE(action->icon().isNull());
    TestSupport::WriteFile(dir.path() + "/text.png", "not a picture");
    // The name ends in .png but the content does not decode, so the extension alone is not enough.
    item.SetImageFromFile(GetFolderItem(dir.path() + "/text.png"));
    EXPECT_EQ(action->icon().cacheKey(), key);
    item.SetImageFromIcon("macs", "nope");
    EXPECT_EQ(action->icon().cacheKey(), key);
    // A known code replaces the icon, which shows that the unchanged key before it was due to the
    // unknown code.
    item.SetImageFromIcon("macs", "tdel");
    EXPECT_NE(action->icon().cacheKey(), key);

    // A reference the toolbar does not know reads as nothing.
    HIToolbarItem bogus(CFTypeRef(12345));
    EXPECT_EQ(bogus.Identifier(), "");
    EXPECT_EQ(bogus.Caption(), "");
    EXPECT_EQ(bogus.CommandID(), "");
    EXPECT_FALSE(bogus.Selected());
    // No check follows, as the call only has to return quietly for an unknown reference.
    bogus.SetCaption("x");
    // Comes last because item and other both use this handle.
    CFRelease(item.Handle());
}
