#pragma once
#include "framework/core/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One resource: a four-character type, a numeric id, a name that only
// describes it, the classic attribute byte and the data.
struct Resource {
    quint32 Type = 0;
    int ID = 0;
    QString Name;
    quint8 Attributes = 0;
    QByteArray Data;
};

// The typed, numbered resources of a file, wherever they are kept:
//  - Container: the program's own documents and settings sets are SQLite
//    databases whose application_id is the file's type code, holding one
//    table resources(type, id, name, data) (see ResourceContainer.h).
//  - Companion: the fork of an ordinary file lives in its AppleDouble
//    companion "._name" in the classic resource-map format; the companion
//    exists only while the fork holds resources.
//  - Plain: a file whose data is itself a classic resource file, or an
//    AppleDouble/AppleSingle file, as made on the original system.
//
// The fork is read whole when it is opened. Changes are kept in memory and
// written back by Close in one piece: a new file beside the old one, then a
// rename, so an interrupted write leaves the former fork whole. A changed
// fork that is dropped without Close is written back, except while an
// exception unwinds (then the changes are dropped). Close raises IOException
// when the write fails; AddResource raises IOException when the fork's format
// cannot hold the resource (a classic map holds ids -32768..32767).
//
// Types are given as four-character texts ("#STR", "DFLT") or as codes.
// Order: resources of a type come in the order they were first added (the
// file's order for a fork read from disk); a replaced resource keeps its place.
class ResourceFork {
  public:
    enum class Kind { Container, Companion, Plain, Memory };

    // A fork in memory only (tests, scratch); Close writes nothing.
    ResourceFork();
    ~ResourceFork();
    ResourceFork(const ResourceFork &) = delete;
    ResourceFork &operator=(const ResourceFork &) = delete;

    Kind StorageKind() const { return kind_; }

    // Data as text (UTF-8, or MacRoman when not valid UTF-8); "" when none.
    QString GetResource(const QString &type, int id) const;
    QByteArray GetResourceData(const QString &type, int id) const;
    const Resource *Find(quint32 type, int id) const; // nullptr when none
    bool HasResource(const QString &type, int id) const;
    // The first resource of the type with that name (exact, then ignoring case).
    QByteArray GetNamedResourceData(const QString &type, const QString &name) const;
    QString ResourceName(const QString &type, int id) const;

    // Stores a resource, replacing one of the same type and id. Text data
    // is stored as UTF-8.
    void AddResource(const QString &data, const QString &type, int id, const QString &name);
    void AddResourceData(const QByteArray &data, const QString &type, int id, const QString &name,
                         quint8 attributes = 0);
    void Add(Resource r);
    bool RemoveResource(const QString &type, int id);

    int ResourceCount(const QString &type) const;
    // Id of the resource at index (0 .. ResourceCount-1) of the type;
    // OutOfBoundsException outside.
    int ResourceID(const QString &type, int index) const;
    QStringList Types() const; // in order of first appearance
    const std::vector<Resource> &All() const { return resources_; }
    int TotalCount() const { return static_cast<int>(resources_.size()); }

    bool Modified() const { return dirty_; }
    void Close();

    // --- used by FolderItem to open and create forks
    static std::shared_ptr<ResourceFork> OpenFor(const QString &path);
    static std::shared_ptr<ResourceFork> CreateFor(const QString &path, quint32 macType,
                                                   quint32 macCreator, bool container);

  private:
    void writeBack();

    Kind kind_ = Kind::Memory;
    QString path_;      // the file the fork belongs to
    QString plainKind_; // for Plain: "rsrc", "appledouble" or "applesingle"
    quint32 appId_ = 0; // for Container: the application_id
    std::vector<Resource> resources_;
    bool dirty_ = false;
    bool closed_ = false;
    int exceptionsAtStart_ = 0;
};
