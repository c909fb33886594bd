/*
 * Balances the counts on Quartz providers and images by releasing each wrapper's reference in its
 * destructor.
 */
#include "platform/corefoundation/CGImage.h"

#include "platform/corefoundation/CFData.h"

CGDataProvider::CGDataProvider(const Ref<CFData> &data)
    : pHandle(CGDataProviderCreateWithCFData(data->Handle())) {}

CGDataProvider::~CGDataProvider() {
    CGDataProviderRelease(pHandle);
}

CGImage::~CGImage() {
    CGImageRelease(pHandle);
}

Ref<CGDataProvider> CGImage::DataProvider() const {
    const CFTypeRef provider = CGImageGetDataProvider(pHandle);
    if (!provider)
        return nullptr;
    // The image keeps its own count, and the new wrapper releases the added one.
    return MakeRef<CGDataProvider>(CGDataProviderRetain(provider));
}
