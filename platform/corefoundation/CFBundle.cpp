/*
 * Finds a bundle and answers questions about it by passing the wrapped reference to the runtime
 * and turning the results into wrappers, folder items or text. Methods check the bundle object
 * first, then their arguments, and only then call the runtime. Look-ups that run inside Quietly
 * turn failures into nil, while the others let exceptions through. Ownership follows the runtime
 * call: what a Copy or Create call returns is taken over as it is (false), and what a Get call
 * returns is borrowed and must be retained. The text overloads convert their arguments and rely on
 * the CFString ones.
 */
#include "platform/corefoundation/CFBundle.h"

#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CFURL.h"
#include "platform/filesystem/FSRef.h"

namespace {

const QString kBundle = QStringLiteral("CFBundle");

// Runs a catch-all look-up: whatever fails gives nil.
template <class T, class F> Ref<T> Quietly(F lookup) {
    try {
        return lookup();
    } catch (...) {
        // The bundle calls answer nil for what they cannot find, as their
        // callers expect; they report nothing themselves.
        return nullptr;
    }
}

} // namespace

// --- constructors

CFBundle::CFBundle() {
    // The Get call lends its reference, while the wrapper owns the one it adopts; the retain
    // supplies that count.
    Adopt(CFRetain(CFBundleGetMainBundle()), kBundle);
}

CFBundle::CFBundle(const Ref<CFURL> &location) {
    Adopt(CFBundleCreate(location->GetReference()), kBundle);
}

CFBundle::CFBundle(const Ref<CFString> &identifier) {
    if (!identifier)
        throw CFNilObjectException(QStringLiteral("Constructor"), kBundle);
    // Checked before its reference is read, so an unusable string is reported as a constructor
    // failure of this class.
    identifier->AssertValidObject(QStringLiteral("Constructor"), kBundle);
    Adopt(CFRetain(CFBundleGetBundleWithIdentifier(identifier->GetReference())), kBundle);
}

CFBundle::CFBundle(const Ref<FolderItem> &location) {
    // The folder item becomes an FSRef and then a URL, because the runtime makes bundles from
    // URLs. The local keeps that URL alive during the call below.
    const auto url = MakeRef<CFURL>(MakeRef<FSRef>(location)); // FSRefException for a missing one
    Adopt(CFBundleCreate(url->GetReference()), kBundle);
}

// Covers both ways an argument can be unusable, no wrapper at all and a wrapper without a valid
// object, and reports them under the calling method's name.
void CFBundle::CheckArgument(const Ref<CFString> &argument, const QString &methodName) const {
    if (!argument)
        throw CFNilObjectException(methodName, kBundle);
    argument->AssertValidObject(methodName, kBundle);
}

// --- resources

Ref<CFURL> CFBundle::GetNamedResource(const Ref<CFString> &name, const Ref<CFString> &type,
                                      const Ref<CFString> &subfolder) {
    // This name is reported even when no subfolder is given.
    const QString method = QStringLiteral("GetNamedResourceInDirectory");
    AssertValidObject(method, kBundle);
    CheckArgument(name, method);
    CheckArgument(type, method);
    // The subfolder is optional: a missing one goes to the runtime as 0, but one that is given
    // must be valid.
    if (subfolder)
        subfolder->AssertValidObject(method, kBundle);
    // Not found: 0, which the wrapper refuses ("Constructor", "CFObject").
    return MakeRef<CFURL>(CFBundleCopyResourceURL(pCFObjectRef, name->GetReference(),
                                                  type->GetReference(),
                                                  subfolder ? subfolder->GetReference() : 0),
                          false);
}

Ref<FolderItem> CFBundle::GetNamedResource(const QString &name, const QString &type,
                                           const QString &subfolder) {
    // Passing CFString wrappers selects the overload above, so this is no recursion. The url needs
    // no test for nil, as a resource that is not found has raised by then.
    const Ref<CFURL> url = GetNamedResource(MakeRef<CFString>(name), MakeRef<CFString>(type),
                                            MakeRef<CFString>(subfolder));
    const Ref<FSRef> ref = url->GetFSRef();
    return ref->GetFolderItem(); // NilObjectException for a missing reference
}

Ref<FolderItem> CFBundle::GetNamedResource(const QString &name, const QString &type) {
    // Leaves the subfolder out, so the look-up gets 0 for it, and converts the URL directly
    // instead of going through an FSRef.
    return GetNamedResource(MakeRef<CFString>(name), MakeRef<CFString>(type))->GetFolderItem();
}

Ref<FolderItem> CFBundle::GetNamedResourceInDirectory(const QString &name, const QString &type,
                                                      const QString &subfolder) {
    return GetNamedResource(name, type, subfolder);
}

Ref<CFArray> CFBundle::GetResourcesOfType(const Ref<CFString> &type,
                                          const Ref<CFString> &subfolder) {
    return Quietly<CFArray>([&]() -> Ref<CFArray> {
        const QString method = QStringLiteral("GetResourcesOfType");
        AssertValidObject(method, kBundle);
        CheckArgument(type, method);
        if (subfolder)
            subfolder->AssertValidObject(method, kBundle);
        const CFTypeRef urls = CFBundleCopyResourceURLsOfType(
            pCFObjectRef, type->GetReference(), subfolder ? subfolder->GetReference() : 0);
        // The array comes from a Copy call, so its count passes to the wrapper without another
        // retain.
        return urls ? MakeRef<CFArray>(urls, false) : nullptr;
    });
}

std::vector<Ref<FolderItem>> CFBundle::GetResourcesOfType(const QString &type,
                                                          const QString &subfolder) {
    // An empty subfolder is turned into a missing one here, so the runtime gets 0 and not an empty
    // string.
    const Ref<CFArray> urls = GetResourcesOfType(
        MakeRef<CFString>(type), subfolder.isEmpty() ? nullptr : MakeRef<CFString>(subfolder));
    // The quiet look-up has swallowed the reason, so whatever went wrong shows up here as the same
    // exception. An array without entries is no failure and gives an empty list.
    if (!urls)
        throw CFNilObjectException(QStringLiteral("GetResourcesOfType"), kBundle);
    std::vector<Ref<FolderItem>> items;
    for (CFIndex i = 0; i < urls->Count(); ++i) {
        // Entries that give no URL or no folder item are passed over, so the list can be shorter
        // than the array.
        if (const Ref<CFURL> url = RefCast<CFURL>(urls->Value(i)))
            if (const Ref<FolderItem> item = url->GetFolderItem())
                items.push_back(item);
        // Runs for skipped entries as well, so that a long list does not hold up the other
        // threads.
        Yield();
    }
    return items;
}

std::vector<Ref<FolderItem>> CFBundle::GetResourcesOfTypeInDirectory(const QString &type,
                                                                     const QString &subfolder) {
    return GetResourcesOfType(type, subfolder);
}

// --- folders and files

Ref<FolderItem> CFBundle::Folder(int place, const QString &methodName) {
    return Quietly<FolderItem>([&]() -> Ref<FolderItem> {
        AssertValidObject(methodName, kBundle);
        const CFTypeRef url = CFRuntimeBundleCopyURL(pCFObjectRef, CFBundlePlace(place));
        // The temporary CFURL takes over the copied reference and gives it up at the end of the
        // statement, after the folder item has been made.
        return url ? CFURL(url, false).GetFolderItem() : nullptr;
    });
}

Ref<FolderItem> CFBundle::GetResourceFolder() {
    return Folder(int(CFBundlePlace::Resources), QStringLiteral("GetResourceFolder"));
}

Ref<FolderItem> CFBundle::GetExecutable() {
    return Folder(int(CFBundlePlace::Executable), QStringLiteral("GetExecutable"));
}

Ref<FolderItem> CFBundle::GetPrivateFrameworksFolder() {
    return Folder(int(CFBundlePlace::PrivateFrameworks),
                  QStringLiteral("GetPrivateFrameworksFolder"));
}

Ref<FolderItem> CFBundle::GetSharedFrameworksFolder() {
    return Folder(int(CFBundlePlace::SharedFrameworks),
                  QStringLiteral("GetSharedFrameworksFolder"));
}

// GetPlugins starts from this folder, so nil here means an empty list there.
Ref<FolderItem> CFBundle::GetBuiltInPlugIns() {
    return Folder(int(CFBundlePlace::BuiltInPlugIns), QStringLiteral("GetBuiltInPlugIns"));
}

Ref<FolderItem> CFBundle::GetSharedSupportFolder() {
    return Folder(int(CFBundlePlace::SharedSupport), QStringLiteral("GetSharedSupportFolder"));
}

Ref<FolderItem> CFBundle::GetSupportFolder() {
    return Folder(int(CFBundlePlace::SupportFiles), QStringLiteral("GetSupportFolder"));
}

Ref<FolderItem> CFBundle::GetAuxiliaryExecutable(const Ref<CFString> &name) {
    // A missing name is answered without an exception; a name with an invalid object ends in nil
    // as well, by way of Quietly.
    if (!name)
        return nullptr;
    return Quietly<FolderItem>([&]() -> Ref<FolderItem> {
        const QString method = QStringLiteral("GetAuxiliaryExecutable");
        AssertValidObject(method, kBundle);
        name->AssertValidObject(method, kBundle);
        const CFTypeRef url =
            CFBundleCopyAuxiliaryExecutableURL(pCFObjectRef, name->GetReference());
        return url ? CFURL(url, false).GetFolderItem() : nullptr;
    });
}

Ref<FolderItem> CFBundle::GetLocation() {
    // Outside Quietly, unlike the other folder getters: an invalid bundle raises here, and only a
    // missing URL gives nil.
    AssertValidObject(QStringLiteral("GetLocation"), kBundle);
    const CFTypeRef url = CFRuntimeBundleCopyURL(pCFObjectRef, CFBundlePlace::Bundle);
    if (!url)
        return nullptr;
    return CFURL(url, false).Operator_Convert();
}

// --- information

Ref<CFString> CFBundle::GetLocalizedString(const Ref<CFString> &key, const Ref<CFString> &value,
                                           const Ref<CFString> &table) {
    return Quietly<CFString>([&]() -> Ref<CFString> {
        const QString method = QStringLiteral("GetLocalizedString");
        AssertValidObject(method, kBundle);
        // The stated return type of the lambda is needed for this plain nullptr and the Ref below
        // to share one body. Key and table are required, whereas a missing value is passed on as
        // 0.
        if (!key || !table)
            return nullptr;
        key->AssertValidObject(method, kBundle);
        table->AssertValidObject(method, kBundle);
        if (value)
            value->AssertValidObject(method, kBundle);
        const CFTypeRef text =
            CFBundleCopyLocalizedString(pCFObjectRef, key->GetReference(),
                                        value ? value->GetReference() : 0, table->GetReference());
        return text ? MakeRef<CFString>(text, false) : nullptr;
    });
}

Ref<CFString> CFBundle::GetLocalizedString(const Ref<CFString> &key, const Ref<CFString> &table) {
    return GetLocalizedString(key, nullptr, table);
}

QString CFBundle::GetDevelopmentRegion() {
    AssertValidObject(QStringLiteral("GetDevelopmentRegion"), kBundle);
    const CFTypeRef region = CFBundleGetDevelopmentRegion(pCFObjectRef);
    // The region is borrowed from the bundle, so the temporary string retains it (true) and
    // releases only its own count. Taking it over with false would drop a count the bundle still
    // relies on.
    return region ? CFString(region, true).Value() : QString();
}

QString CFBundle::GetIdentifier() {
    AssertValidObject(QStringLiteral("GetIdentifier"), kBundle);
    const CFTypeRef identifier = CFBundleGetIdentifier(pCFObjectRef);
    // Borrowed in the same way as the region; a bundle without an identifier gives an empty text.
    return identifier ? CFString(identifier, true).Value() : QString();
}

void CFBundle::GetPackageInfo(QString &type, QString &creator) {
    AssertValidObject(QStringLiteral("GetPackageInfo"), kBundle);
    uint32_t t = 0, c = 0;
    // Raises before the two results are written, so on failure the caller's strings keep their old
    // contents.
    Require(CFBundleGetPackageInfo(pCFObjectRef, &t, &c), QStringLiteral("GetPackageInfo"),
            kBundle);
    type = Text::TextFromCode(t);
    creator = Text::TextFromCode(c);
}

uint32_t CFBundle::GetVersionNumber() {
    AssertValidObject(QStringLiteral("GetVersionNumber"), kBundle);
    return CFBundleGetVersionNumber(pCFObjectRef);
}

// --- data symbols

Ref<MemoryBlock> CFBundle::GetDataPointerForName(const Ref<CFString> &name) {
    AssertValidObject(QStringLiteral("GetDataPointerForName"), kBundle);
    (void)CFBundleGetDataPointerForName(pCFObjectRef, name->GetReference());
    // The look-up's answer is dropped and the caller gets a new block of size 0, not nil. The name
    // is still dereferenced for the call, so a missing one raises.
    return MakeRef<MemoryBlock>(0);
}

intptr_t CFBundle::GetDataPointerForNameAsInteger(const Ref<CFString> &name) {
    // Failures carry the same method name as in the block form.
    AssertValidObject(QStringLiteral("GetDataPointerForName"), kBundle);
    return CFBundleGetDataPointerForName(pCFObjectRef, name->GetReference());
}

// --- plug-ins

std::vector<Ref<FolderItem>> CFBundle::GetPlugins(const QString &extension) {
    std::vector<Ref<FolderItem>> plugins;
    const Ref<FolderItem> folder = GetBuiltInPlugIns();
    if (!folder)
        return plugins;
    // The dot belongs to the comparison: "bundle" becomes ".bundle", so "Foo.bundle" matches and
    // "Foobundle" does not. Callers pass the extension without a dot, or two would be looked for.
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    const int count = folder->Count();
    // Folder items are numbered from 1, unlike the array elements above, so the loop includes
    // count itself.
    for (int i = 1; i <= count; ++i) {
        const Ref<FolderItem> item = folder->Item(i);
        // An item is left out as hidden only if it is both not Visible and named with a leading
        // dot. The suffix is then compared with as many characters from the end of the name, 7 for
        // ".bundle".
        if (item && (item->Visible() || !item->Name().startsWith(QLatin1Char('.'))) &&
            (suffix.isEmpty() ||
             Text::Equals(Text::Right(item->Name(), int(suffix.size())), suffix)))
            plugins.push_back(item);
        Yield();
    }
    return plugins;
}
