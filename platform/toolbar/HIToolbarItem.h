#pragma once
#include "framework/core/Ref.h"
#include "platform/corefoundation/CFRuntime.h"

#include <QString>

class FolderItem;
class HIToolbar;
class Picture;

// One item of a toolbar: a light object over one item reference. What the
// toolbar keeps for the item (identifier, caption, enabled state,
// attributes, command, image) is read from it at each call; the two help
// tags are kept here too, so a second object around the same item starts
// with both empty.
//
// The object neither retains nor releases its item. One made with an
// identifier makes a new item, with one count for whoever hands it to a
// toolbar (the toolbar's handlers and AppendItem do).
//
// Failures of the toolbar's services go to HandleError, which ignores
// them: texts then read "" and attributes 0.
class HIToolbarItem {
  public:
    // A new item of the identifier, enabled, not selected, without caption,
    // help or image, that reports its clicks to its toolbar.
    explicit HIToolbarItem(const QString &identifier);
    // The object of an existing item.
    explicit HIToolbarItem(CFTypeRef reference) : pHandle(reference) {}
    virtual ~HIToolbarItem() = default;

    CFTypeRef Handle() const { return pHandle; }
    QString Identifier();

    void SetCaption(const QString &caption);
    QString Caption();
    void SetHelpTag(const QString &text);
    QString HelpTag() const { return pShortHelpTag; }
    void SetLongHelpTag(const QString &text);
    QString LongHelpTag() const { return pLongHelpTag; }
    bool Enabled();
    void SetEnabled(bool value);

    static constexpr int32_t kAllowDuplicates() { return 1; }
    static constexpr int32_t kCantBeRemoved() { return 2; }
    static constexpr int32_t kAnchoredLeft() { return 4; }
    static constexpr int32_t kSelected() { return 128; }
    bool AllowDuplicates() { return Has(kAllowDuplicates()); }
    void SetAllowDuplicates(bool value) { Set(kAllowDuplicates(), value); }
    bool CantBeRemoved() { return Has(kCantBeRemoved()); }
    void SetCantBeRemoved(bool value) { Set(kCantBeRemoved(), value); }
    bool AnchoredLeft() { return Has(kAnchoredLeft()); }
    void SetAnchoredLeft(bool value) { Set(kAnchoredLeft(), value); }
    bool Selected() { return Has(kSelected()); }
    void SetSelected(bool value) { Set(kSelected(), value); }
    // The program's own bit: the item's command is not taken back, and the
    // item stands apart from the others where they are listed.
    static constexpr int32_t kStandsApart() { return 256; }
    bool StandsApart() { return Has(kStandsApart()); }
    void SetStandsApart(bool value) { Set(kStandsApart(), value); }

    // The registered toolbar that holds the item; nil when none does.
    Ref<HIToolbar> Toolbar();
    CFTypeRef ToolbarHandle();
    // The command as four characters; "" on failure.
    QString CommandID();
    void SetCommandID(const QString &command);

    // The system icon of creator and type (the toolbar's delete icon is
    // "macs", "tdel"); nothing happens when there is no such icon.
    void SetImageFromIcon(const QString &creator, const QString &type);
    // The image from a picture (its mask gives the transparency) or from a
    // PNG file; bytes that are not PNG leave the image as it was. A missing
    // picture or file raises NilObjectException.
    void SetImage(const Ref<Picture> &picture);
    void SetImageFromFile(const Ref<FolderItem> &file);

    virtual void HandleError(int32_t status) { (void)status; }

  private:
    bool Has(int32_t bit);
    void Set(int32_t bit, bool value);
    void ChangeAttributes(int32_t set, int32_t clear);
    int32_t GetAttributes();
    void SetHelpTags();
    bool InstallCarbonEventsHandler();
    void SetImageFromBytes(const QByteArray &bytes);

    QString pShortHelpTag;
    QString pLongHelpTag;
    CFTypeRef pHandle = 0;
};
