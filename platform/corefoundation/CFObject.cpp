/*
 * Keeps each wrapper's single count in balance. The constructor or Adopt takes charge of a
 * reference, AssertValidObject guards its use, and Destructor gives the count back.
 */
#include "platform/corefoundation/CFObject.h"

CFObject::CFObject(CFTypeRef reference, bool retain) : pCFObjectRef(reference) {
    // Checked before the retain: a destructor does not run for a constructor that throws, so a
    // count taken earlier would be lost.
    AssertValidObject(QStringLiteral("Constructor"), QStringLiteral("CFObject"));
    if (retain)
        CoreFoundation::Retain(reference);
}

CFObject::~CFObject() {
    Destructor();
}

void CFObject::Destructor() {
    if (pAlreadyDestroyed || pCFObjectRef == 0)
        return;
    CFRelease(pCFObjectRef);
    // The reference keeps its value, so this flag alone stops a second release.
    pAlreadyDestroyed = true;
}

void CFObject::Adopt(CFTypeRef reference, const QString &className, bool check) {
    // Releases the old reference before it is overwritten. The new one needs its own count, even
    // when both are the same object.
    Destructor();
    pCFObjectRef = reference;
    pAlreadyDestroyed = false;
    if (check)
        AssertValidObject(QStringLiteral("Constructor"), className);
}

void CFObject::Require(bool ok, const QString &methodName, const QString &className) {
    if (!ok)
        throw CFNilObjectException(methodName, className);
}

void CFObject::AssertValidObject(const QString &methodName, const QString &className) const {
    // A reference that was released, or never was one, counts as none.
    if (pCFObjectRef == 0 || pAlreadyDestroyed || !CFIsLive(pCFObjectRef))
        throw CFNilObjectException(methodName, className);
}

CFIndex CFObject::GetRetainCount() const {
    AssertValidObject(QStringLiteral("GetRetainCount"), QStringLiteral("CFObject"));
    return CFGetRetainCount(pCFObjectRef);
}

CFTypeID CFObject::ID() const {
    return CoreFoundation::GetTypeOfObject(pCFObjectRef);
}

bool CFObject::Equals(const Ref<CFObject> &other) const {
    AssertValidObject(QStringLiteral("Equals"), QStringLiteral("CFObject"));
    other->AssertValidObject(QStringLiteral("Equals"), QStringLiteral("CFObject"));
    return CFEqual(pCFObjectRef, other->GetReference());
}
