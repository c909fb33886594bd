/*
 * Reads and writes XML property lists through libplist, with limits on size and nesting. Read
 * checks the size, parses, measures the tree with Depth and hands over only a tree within the
 * limit. Depth walks the containers with a list of its own instead of recursion, so deep input
 * cannot exhaust the call stack there.
 */
#include "framework/files/XmlPropertyList.h"

#include <algorithm>
#include <cstdlib>
#include <plist/plist.h>
#include <utility>
#include <vector>

namespace XmlPropertyList {

void NodeDeleter::operator()(Node node) const {
    if (node)
        plist_free(plist_t(node));
}

namespace {

void SetWhy(QString *why, const QString &text) {
    if (why)
        *why = text;
}

// The children of a container node, in order; nothing for a plain value.
std::vector<plist_t> Children(plist_t node) {
    std::vector<plist_t> children;
    const plist_type type = plist_get_node_type(node);
    if (type == PLIST_ARRAY) {
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            children.push_back(plist_array_get_item(node, i));
    } else if (type == PLIST_DICT) {
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // libplist allocates a copy of each key for the caller, and only the value is wanted
            // here. A null value marks the end of the dictionary.
            free(key);
            if (!value)
                break;
            children.push_back(value);
        }
        free(it);
    }
    return children;
}

bool IsContainer(plist_t node) {
    const plist_type type = plist_get_node_type(node);
    return type == PLIST_ARRAY || type == PLIST_DICT;
}

} // namespace

// Counts nested containers only: a plain value as root gives 0, an empty array 1, and a dictionary
// holding an array of strings 2.
int Depth(Node root) {
    if (!root)
        return 0;
    int deepest = 0;
    std::vector<std::pair<plist_t, int>> pending{{plist_t(root), 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!IsContainer(node))
            continue;
        deepest = std::max(deepest, depth);
        for (plist_t child : Children(node))
            pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

Tree Read(const QByteArray &xml, int maxDepth, QString *why, qint64 maxBytes) {
    if (xml.size() > maxBytes) {
        SetWhy(why, QStringLiteral("the property list is larger than %1 bytes").arg(maxBytes));
        return nullptr;
    }
    // Only the XML reader: libplist's binary reader recurses.
    plist_t root = nullptr;
    if (!xml.isEmpty())
        plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    // The tree takes ownership straight away, so the early return for excess depth also frees the
    // nodes. Empty input leaves root null and is reported as not being a property list.
    Tree tree(root);
    if (!tree) {
        SetWhy(why, QStringLiteral("not an XML property list"));
        return nullptr;
    }
    if (Depth(root) > maxDepth) {
        SetWhy(why, QStringLiteral("the property list nests deeper than %1").arg(maxDepth));
        return nullptr;
    }
    return tree;
}

QByteArray Write(Node root) {
    char *text = nullptr;
    uint32_t length = 0;
    plist_to_xml(plist_t(root), &text, &length);
    // Copies the text before libplist's buffer is released; if no text was produced the result is
    // empty.
    QByteArray bytes(text, text ? int(length) : 0);
    plist_to_xml_free(text);
    return bytes;
}

} // namespace XmlPropertyList
