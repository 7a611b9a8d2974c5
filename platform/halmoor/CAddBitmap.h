#pragma once

#include "platform/mfc/CString.h"
#include "platform/trewick/SECDib.h"

#include <memory>

// Bitmap files brought into a design.
class CAddBitmap {
public:
    // The image of a BMP, PNG or JPEG file as a bitmap; null when the file
    // cannot be read or decoded, or is larger than kMostPixels.
    static std::unique_ptr<SECDib> LoadImage(const CString& path);
    // A bound on what one file may make: 64 million pixels (256 MB).
    static constexpr long long kMostPixels = 64LL * 1024 * 1024;
};
