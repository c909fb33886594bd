#pragma once
#include "framework/core/MemoryBlock.h"
#include "platform/corefoundation/CFObject.h"

#include <QString>
#include <vector>

class CFArray;
class CFString;
class CFURL;
class FolderItem;

// A runtime bundle (see CFRuntime.h for the layouts): the program's own,
// the bundle of a folder, or one with an identifier; its resources, folders,
// localized strings, information and plug-ins. Names, types and subfolders
// are single path components; what comes back lies inside the bundle.
//
// The "catch-all" look-ups (the folders, GetResourcesOfType with strings,
// GetLocalizedString) answer nil for every failure; the others raise
// CFNilObjectException with their operation's name.
class CFBundle : public CFObject {
  public:
    // The program's own bundle.
    CFBundle();
    // A missing location raises NilObjectException; a folder that is no
    // bundle raises CFNilObjectException ("Constructor", "CFBundle").
    explicit CFBundle(const Ref<CFURL> &location);
    explicit CFBundle(const Ref<CFString> &identifier);
    explicit CFBundle(const Ref<FolderItem> &location);
    CFBundle(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}

    // --- resources
    // A missing resource raises CFNilObjectException ("Constructor",
    // "CFObject"); a missing name or type ("GetNamedResourceInDirectory").
    Ref<CFURL> GetNamedResource(const Ref<CFString> &name, const Ref<CFString> &type,
                                const Ref<CFString> &subfolder = nullptr);
    Ref<FolderItem> GetNamedResource(const QString &name, const QString &type,
                                     const QString &subfolder);
    Ref<FolderItem> GetNamedResource(const QString &name, const QString &type);
    Ref<FolderItem> GetNamedResourceInDirectory(const QString &name, const QString &type,
                                                const QString &subfolder);
    Ref<CFArray> GetResourcesOfType(const Ref<CFString> &type,
                                    const Ref<CFString> &subfolder = nullptr);
    std::vector<Ref<FolderItem>> GetResourcesOfType(const QString &type,
                                                    const QString &subfolder = QString());
    std::vector<Ref<FolderItem>> GetResourcesOfTypeInDirectory(const QString &type,
                                                               const QString &subfolder);

    // --- folders and files (nil when the bundle has none)
    Ref<FolderItem> GetResourceFolder();
    Ref<FolderItem> GetExecutable();
    Ref<FolderItem> GetAuxiliaryExecutable(const Ref<CFString> &name);
    Ref<FolderItem> GetPrivateFrameworksFolder();
    Ref<FolderItem> GetSharedFrameworksFolder();
    Ref<FolderItem> GetBuiltInPlugIns();
    Ref<FolderItem> GetSharedSupportFolder();
    Ref<FolderItem> GetSupportFolder();
    Ref<FolderItem> GetLocation();

    // --- information
    Ref<CFString> GetLocalizedString(const Ref<CFString> &key, const Ref<CFString> &value,
                                     const Ref<CFString> &table);
    Ref<CFString> GetLocalizedString(const Ref<CFString> &key, const Ref<CFString> &table);
    QString GetDevelopmentRegion();
    QString GetIdentifier();
    void GetPackageInfo(QString &type, QString &creator);
    uint32_t GetVersionNumber();

    // --- data symbols: bundles export none here (a block of no size, 0)
    Ref<MemoryBlock> GetDataPointerForName(const Ref<CFString> &name);
    intptr_t GetDataPointerForNameAsInteger(const Ref<CFString> &name);

    // --- plug-ins: the visible items of the plug-ins folder, those whose
    // name ends in "." and the extension when one is given.
    std::vector<Ref<FolderItem>> GetPlugins(const QString &extension);
    std::vector<Ref<FolderItem>> GetPlugins() { return GetPlugins(QString()); }

  private:
    Ref<FolderItem> Folder(int place, const QString &methodName);
    void CheckArgument(const Ref<CFString> &argument, const QString &methodName) const;
};
