/*
 * Turns binary property lists into XML and back through libplist, and checks a binary file before
 * the library parses it. ToXml first has NestingDepth walk the object graph through Tables, which
 * reads the trailer, the offset table and the container headers by itself; a broken, cyclic or too
 * deeply nested file stops there. FromXml goes the other way and parses its own output again
 * before handing it over. The trees from libplist are held in PlistPtr, so an early return frees
 * them too. A failed conversion returns false with the reason in why.
 */
#include "plist/PlistBinary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <vector>

namespace PlistBinary {

namespace {

// plist_t is a plain void pointer, so the owner is a unique_ptr over void with this deleter;
// freeing the root frees the whole tree.
struct PlistFree {
    void operator()(void *p) const {
        if (p)
            plist_free(static_cast<plist_t>(p));
    }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// An empty result means that the conversion failed. The text is copied because libplist's buffer
// has to go back through plist_to_xml_free.
QByteArray ToXmlText(plist_t node) {
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    if (!xml)
        return {};
    QByteArray out(xml, static_cast<qsizetype>(length));
    plist_to_xml_free(xml);
    return out;
}

// Reads the binary form's tables with every bound checked.
class Tables {
  public:
    // Keeps a pointer into the bytes without copying them, so the QByteArray must outlive this
    // object.
    explicit Tables(const QByteArray &bytes)
        : data_(reinterpret_cast<const uint8_t *>(bytes.constData())),
          size_(static_cast<uint64_t>(bytes.size())) {}

    bool Open() {
        // A header of 8 bytes and a trailer of 32 are the least a file can have; the test also
        // keeps size_ - 32 below from wrapping round.
        if (size_ < 8 + 32 || std::memcmp(data_, "bplist0", 7) != 0)
            return false;
        const uint8_t *t = data_ + size_ - 32;
        offsetSize_ = t[6];
        refSize_ = t[7];
        count_ = Big(t + 8, 8);
        top_ = Big(t + 16, 8);
        tableAt_ = Big(t + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return false;
        if (count_ == 0 || top_ >= count_ || tableAt_ >= size_ - 32)
            return false;
        // Divides rather than multiplying count_ by offsetSize_, which could overflow. With 100
        // bytes between the table's start and the trailer and offsets of 2 bytes, at most 50
        // objects pass.
        if (count_ > (size_ - 32 - tableAt_) / offsetSize_)
            return false;
        return true;
    }

    uint64_t Count() const { return count_; }
    uint64_t Top() const { return top_; }

    // The object's references (for containers) as a position and a count;
    // false when the object is not a container. broken is set for tables
    // that point outside the file.
    bool Container(uint64_t object, uint64_t &refsAt, uint64_t &refs, bool &broken) const {
        // The object number must be below Count(): Open checks the top object, and NestingDepth
        // checks each child before entering it.
        const uint64_t at = Big(data_ + tableAt_ + object * offsetSize_, offsetSize_);
        if (at < 8 || at >= tableAt_) {
            broken = true;
            return false;
        }
        // The high half of the marker is the kind and the low half the count: 0xA3 is an array of
        // 3 references, 0xD2 a dictionary of 2 pairs.
        const uint8_t marker = data_[at];
        const uint8_t kind = marker >> 4;
        if (kind != 0xA && kind != 0xB && kind != 0xC && kind != 0xD)
            return false;
        uint64_t n = marker & 0x0F;
        uint64_t p = at + 1;
        // A low half of 15 means that the count follows as an integer object, whose own low half
        // gives the width as a power of two. The bytes AF 11 01 00 give a width of 1 << 1 = 2 and
        // a count of 256.
        if (n == 0x0F) {
            if (p >= tableAt_ || (data_[p] >> 4) != 0x1) {
                broken = true;
                return false;
            }
            const unsigned width = 1u << (data_[p] & 0x0F);
            if (width > 8 || p + 1 + width > tableAt_) {
                broken = true;
                return false;
            }
            n = Big(data_ + p + 1, width);
            p += 1 + width;
        }
        // A dictionary has one reference for a key and one for its value, so 2 pairs make 4
        // references; the limit keeps the doubling from overflowing.
        if (kind == 0xD) {
            if (n > std::numeric_limits<uint64_t>::max() / 2) {
                broken = true;
                return false;
            }
            n *= 2;
        }
        if (n > (tableAt_ - p) / refSize_) {
            broken = true;
            return false;
        }
        refsAt = p;
        refs = n;
        return true;
    }

    uint64_t Ref(uint64_t at) const { return Big(data_ + at, refSize_); }
    uint64_t RefSize() const { return refSize_; }

  private:
    static uint64_t Big(const uint8_t *p, unsigned width) {
        uint64_t v = 0;
        for (unsigned i = 0; i < width; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    const uint8_t *data_;
    uint64_t size_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    uint64_t count_ = 0;
    uint64_t top_ = 0;
    uint64_t tableAt_ = 0;
};

} // namespace

bool IsBinary(const QByteArray &bytes) {
    return bytes.startsWith("bplist");
}

int NestingDepth(const QByteArray &bytes) {
    Tables tables(bytes);
    if (!tables.Open())
        return -1;
    // Longest path of containers, each object walked once; an object met
    // again while it is still being walked is a cycle.
    enum : uint8_t { Fresh, Walking, Done };
    // Open has bounded the count by the file's size, so these tables stay in proportion to the
    // input.
    std::vector<uint8_t> state(tables.Count(), Fresh);
    std::vector<int> depth(tables.Count(), 0);
    struct Frame {
        uint64_t object, refsAt, refs, next;
        int deepest;
    };
    std::vector<Frame> stack;

    // Starts an object: a scalar is finished at once with depth 0, a container gets a frame and
    // waits for its children. False means that its tables are broken.
    auto enter = [&](uint64_t object) -> bool {
        uint64_t refsAt = 0, refs = 0;
        bool broken = false;
        if (!tables.Container(object, refsAt, refs, broken)) {
            if (broken)
                return false;
            state[object] = Done;
            depth[object] = 0;
            return true;
        }
        state[object] = Walking;
        stack.push_back(Frame{object, refsAt, refs, 0, 0});
        return true;
    };
    if (!enter(tables.Top()))
        return -1;
    int deepest = depth[tables.Top()];
    while (!stack.empty()) {
        // enter may grow the stack and move its frames, so f must not be used after that call; the
        // loop continues at once instead.
        Frame &f = stack.back();
        if (f.next < f.refs) {
            const uint64_t child = tables.Ref(f.refsAt + f.next * tables.RefSize());
            ++f.next;
            if (child >= tables.Count() || state[child] == Walking)
                return -1;
            if (state[child] == Done)
                f.deepest = std::max(f.deepest, depth[child]);
            else if (!enter(child)) // a scalar adds nothing; a container is walked next
                return -1;
            continue;
        }
        // The children are finished here. For a dictionary holding an array of strings, the array
        // gets 0 + 1 = 1 and the dictionary 1 + 1 = 2.
        const int d = f.deepest + 1;
        depth[f.object] = d;
        state[f.object] = Done;
        stack.pop_back();
        deepest = std::max(deepest, d);
        if (!stack.empty())
            stack.back().deepest = std::max(stack.back().deepest, d);
    }
    return deepest;
}

bool ToXml(const QByteArray &binary, int maxDepth, QByteArray &xml, QString &why) {
    const int depth = NestingDepth(binary);
    if (depth < 0) {
        why = QStringLiteral("broken binary property list");
        return false;
    }
    if (depth > maxDepth) {
        why = QStringLiteral("nested too deep");
        return false;
    }
    plist_t raw = nullptr;
    plist_from_bin(binary.constData(), static_cast<uint32_t>(binary.size()), &raw);
    PlistPtr root(raw);
    if (!root) {
        why = QStringLiteral("not a property list");
        return false;
    }
    xml = ToXmlText(root.get());
    if (xml.isEmpty()) {
        why = QStringLiteral("could not convert to XML");
        return false;
    }
    return true;
}

bool FromXml(const QByteArray &xml, QByteArray &binary, QString &why) {
    plist_t raw = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &raw);
    PlistPtr root(raw);
    // The root must be a dictionary; XML with an array at the top is refused with the same message
    // as unreadable XML.
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        why = QStringLiteral("the XML text is not a property list");
        return false;
    }
    char *bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bin, &length);
    if (!bin || length == 0) {
        why = QStringLiteral("could not convert to binary");
        return false;
    }
    QByteArray out(bin, static_cast<qsizetype>(length));
    plist_to_bin_free(bin);

    // Read the result back: it must hold the same tree.
    plist_t back = nullptr;
    plist_from_bin(out.constData(), static_cast<uint32_t>(out.size()), &back);
    PlistPtr check(back);
    // Comparing the XML texts compares the content, whatever order the binary form stores its
    // objects in.
    if (!check || ToXmlText(check.get()) != ToXmlText(root.get())) {
        why = QStringLiteral("the binary form does not read back the same");
        return false;
    }
    // Assigned only after the check, so a failed conversion leaves the caller's bytes as they
    // were.
    binary = out;
    return true;
}

} // namespace PlistBinary
