// XML property lists into runtime objects, through libplist's reader.
#include "framework/files/XmlPropertyList.h"
#include "platform/corefoundation/CFRuntime.h"

#include <plist/plist.h>
#include <vector>

namespace {

// Deeper trees are refused, so that building one never recurses far.
constexpr int MaxDepth = 256;

// This serves array elements and dictionary values alike, so both kinds of container hold a count
// on what they store.
const CFArrayCallBacks &ValueCallbacks() {
    return CFRuntimeTypeArrayCallBacks();
}

const CFDictionaryKeyCallBacks &KeyCallbacks() {
    return CFRuntimeTypeDictionaryKeyCallBacks();
}

// Null text gives an empty string. The length passed on counts UTF-16 units, so a character
// outside the basic plane counts as two.
CFTypeRef MakeString(const char *text, bool mutableLeaves) {
    const QString s = QString::fromUtf8(text ? text : "");
    const CFTypeRef made = CFStringCreateWithCharacters(
        reinterpret_cast<const char16_t *>(s.utf16()), CFIndex(s.size()));
    if (!mutableLeaves || !made)
        return made;
    // The mutable string is a second object, so the first one's count is given back whether or not
    // the copy was made.
    const CFTypeRef copy = CFStringCreateMutableCopy(0, made);
    CFRelease(made);
    return copy;
}

// Make calls itself through MakeArray and MakeDictionary, and each result carries one count that
// the caller must release or pass on. The class does not check depth itself: it relies on the
// reader having been given MaxDepth.
class Builder {
  public:
    Builder(bool mutableContainers, bool mutableLeaves)
        : mutableContainers_(mutableContainers), mutableLeaves_(mutableLeaves) {}

    // The object of a node with one count; 0 when some part cannot be made.
    CFTypeRef Make(plist_t node) {
        switch (plist_get_node_type(node)) {
        case PLIST_DICT:
            return MakeDictionary(node);
        case PLIST_ARRAY:
            return MakeArray(node);
        case PLIST_STRING: {
            char *text = nullptr;
            plist_get_string_val(node, &text);
            const CFTypeRef s = MakeString(text, mutableLeaves_);
            // libplist allocates the text for the caller, and MakeString has made its own copy by
            // now.
            free(text);
            return s;
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            // The two Booleans are shared objects, so a count is added here to match the one the
            // caller will release.
            return CFRetain(CFRuntimeBoolean(value != 0));
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // The 64 bits are kept as they are, so a value with the top bit set becomes negative:
            // 18446744073709551615 turns into -1.
            const int64_t signedValue = int64_t(value);
            return CFNumberCreate(kCFNumberSInt64Type, &signedValue);
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return CFNumberCreate(kCFNumberFloat64Type, &value);
        }
        case PLIST_DATE: {
            int32_t seconds = 0, microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            // The two parts make one number: 10 seconds and 500000 microseconds give 10.5.
            return CFDateCreate(double(seconds) + double(microseconds) / 1e6);
        }
        case PLIST_DATA: {
            char *bytes = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            // The length is checked before it is narrowed to CFIndex, where a larger one could
            // turn into a small or negative number.
            CFTypeRef data =
                length > uint64_t(INT32_MAX) ? 0 : CFDataCreate(bytes, CFIndex(length));
            free(bytes);
            if (data && mutableLeaves_) {
                const CFTypeRef copy = CFDataCreateMutableCopy(0, data);
                CFRelease(data);
                data = copy;
            }
            return data;
        }
        // Any other kind of node gives 0, and each container above it then fails too, so one such
        // node makes the whole read fail.
        default:
            return 0;
        }
    }

  private:
    CFTypeRef MakeArray(plist_t node) {
        const CFTypeRef array = CFArrayCreateMutable(0, &ValueCallbacks());
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i) {
            const CFTypeRef value = Make(plist_array_get_item(node, i));
            const bool taken = value && CFArrayAppendValue(array, value);
            // The array has taken its own count by now, so the one from Make is given back on
            // success and failure alike.
            CFRelease(value);
            if (!taken) {
                // Ending the array also releases the elements added before the failure.
                CFRelease(array);
                return 0;
            }
        }
        return Finished(array);
    }

    CFTypeRef MakeDictionary(plist_t node) {
        const CFTypeRef dictionary =
            CFDictionaryCreateMutable(0, &KeyCallbacks(), &ValueCallbacks());
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        bool ok = true;
        while (ok) {
            char *key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            // A null item marks the end of the dictionary.
            if (!item) {
                free(key);
                break;
            }
            // Keys stay immutable even when mutable leaves are asked for. The dictionary files a
            // key under the hash it had when added, so a key whose text changed later could no
            // longer be found.
            const CFTypeRef k = MakeString(key, false);
            free(key);
            const CFTypeRef v = Make(item);
            ok = k && v && CFDictionarySetValue(dictionary, k, v);
            CFRelease(k);
            CFRelease(v);
        }
        // The iterator belongs to the caller and is freed on both ways out of the loop.
        free(it);
        if (!ok) {
            CFRelease(dictionary);
            return 0;
        }
        return Finished(dictionary);
    }

    // An immutable copy of a container built mutable, unless mutable
    // containers were asked for.
    CFTypeRef Finished(CFTypeRef container) {
        // The caller's count on the container passes to this function, which returns one count: on
        // the same container, or on a copy after releasing the original.
        if (mutableContainers_)
            return container;
        CFTypeRef copy = 0;
        if (CFGetTypeID(container) == CFArrayGetTypeID()) {
            const CFIndex n = CFArrayGetCount(container);
            std::vector<CFTypeRef> values(static_cast<size_t>(n));
            // For an empty container data() may be null, which CFArrayGetValues accepts for a
            // length of 0.
            CFArrayGetValues(container, CFRange{0, n}, values.data());
            copy = CFArrayCreate(values.data(), n, &ValueCallbacks());
        } else {
            const CFIndex n = CFDictionaryGetCount(container);
            std::vector<CFTypeRef> keys(static_cast<size_t>(n)), values(static_cast<size_t>(n));
            CFDictionaryGetKeysAndValues(container, keys.data(), values.data());
            copy = CFDictionaryCreate(keys.data(), values.data(), n, &KeyCallbacks(),
                                      &ValueCallbacks());
        }
        // The container is what keeps the values alive while they are copied, so it may go only
        // after the copy has taken its own counts.
        CFRelease(container);
        return copy;
    }

    bool mutableContainers_;
    bool mutableLeaves_;
};

CFTypeRef ErrorString(const QString &why) {
    return CFStringCreateWithCharacters(reinterpret_cast<const char16_t *>(why.utf16()),
                                        CFIndex(why.size()));
}

} // namespace

CFTypeRef CFPropertyListCreateFromXMLData(CFTypeRef data, CFOptionFlags mutability,
                                          CFTypeRef *errorString) {
    // The result is cleared first, so it stays 0 on success and an old value is not mistaken for
    // an error. A string stored later carries a count that the caller has to release.
    if (errorString)
        *errorString = 0;
    // CFRuntimeDataValue gives an empty buffer for anything that is not data, so the type is
    // checked here to report that case with its own message.
    if (CFGetTypeID(data) != CFDataGetTypeID()) {
        if (errorString)
            *errorString = ErrorString(QStringLiteral("no data to read"));
        return 0;
    }
    QString why;
    XmlPropertyList::Tree tree = XmlPropertyList::Read(CFRuntimeDataValue(data), MaxDepth, &why);
    CFTypeRef root = 0;
    // Without a tree, why already holds the reader's reason. A mutability other than 0, 1 or 2,
    // such as 3, gives mutable containers with immutable leaves.
    if (tree) {
        // Options: 1 mutable containers, 2 mutable containers and leaves.
        root = Builder(mutability != 0, mutability == 2).Make(plist_t(tree.get()));
        if (!root)
            why = QStringLiteral("the property list holds a value that cannot be read");
    }
    if (!root && errorString)
        *errorString = ErrorString(why);
    return root;
}
