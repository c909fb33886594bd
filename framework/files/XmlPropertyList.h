#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

// XML property lists read into and written from libplist's trees, with the
// limits that every reader of an outside file needs. libplist parses
// without recursion but writes and converts recursively, so a tree that
// reaches a caller is never nested deeper than the caller allowed.
namespace XmlPropertyList {

// libplist's node type (plist_t), kept out of the callers' includes.
using Node = void *;

struct NodeDeleter {
    void operator()(Node node) const;
};
// The root of a tree and everything under it.
using Tree = std::unique_ptr<void, NodeDeleter>;

// Files larger than this are not read (bytes).
constexpr qint64 MaxBytes = 1 << 20;

// The tree of an XML property list; nil, with why, when the bytes are more
// than maxBytes, are not a well-formed XML property list or nest containers
// deeper than maxDepth (the root container counts 1).
Tree Read(const QByteArray &xml, int maxDepth, QString *why = nullptr, qint64 maxBytes = MaxBytes);

// The deepest nesting of containers under node (a container counts 1, a
// plain value 0), walked without recursion.
int Depth(Node node);

// The XML form of a tree.
QByteArray Write(Node root);

} // namespace XmlPropertyList
