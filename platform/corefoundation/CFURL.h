#pragma once
#include "platform/corefoundation/CFObject.h"

class CFString;
class FolderItem;
class FSRef;

// A runtime URL of a file or folder, made from a POSIX path (as a string
// or as text), from a file-system reference or from a folder item, and
// turned back into a reference, its text or a folder item.
class CFURL : public CFObject {
  public:
    // pathStyle 0 (POSIX) is the only one that leads anywhere here; a
    // missing path raises NilObjectException, a refused one
    // CFNilObjectException ("Constructor", "CFURL").
    CFURL(const Ref<CFString> &path, int32_t pathStyle, bool isDirectory);
    CFURL(const QString &path, int32_t pathStyle, bool isDirectory);
    explicit CFURL(const Ref<FSRef> &ref);
    CFURL(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}

    // Nil when the URL names no existing item.
    Ref<FSRef> GetFSRef() const;
    // A string with a count of its own; nil when there is none.
    Ref<CFString> GetString() const;
    // NilObjectException when the URL names no existing item; nil when the
    // reference leads to no folder item.
    Ref<FolderItem> GetFolderItem() const;
    Ref<FolderItem> Operator_Convert() const { return GetFolderItem(); }
    // This URL now names the folder item; FSRefException (2) for a missing
    // one, which leaves the object without a URL.
    void Operator_Convert(const Ref<FolderItem> &item);

  private:
    void Make(const Ref<FSRef> &ref);
};
