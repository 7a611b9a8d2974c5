/*
 * Loads an image from bytes held in the test and checks the bitmap's size and header, then checks
 * that a file without image data and a missing file both give null.
 */
#include "platform/halmoor/CAddBitmap.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 1 x 1 PNG file.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                              0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78,
                              0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9, 0xfe, 0x92,
                              0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(CAddBitmap, LoadsImagesAndRefusesWhatItCannotDecode) {
    ScratchFolder folder;
    const std::string png = folder / "dot.png";
    // The length is passed because the data contains zero bytes, which would end a C string early.
    ScratchFolder::WriteFile(png, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
    const std::string junk = folder / "junk.png";
    ScratchFolder::WriteFile(junk, "not an image");

    std::unique_ptr<SECDib> image = CAddBitmap::LoadImage(CString(png));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 1);
    EXPECT_EQ(image->GetHeight(), 1);
    // 40 bytes is a plain BITMAPINFOHEADER with no colour table after it.
    ASSERT_EQ(image->GetInfo().size(), 40u);
    // The low byte of the header's bit count, after three 4-byte fields and the 2-byte plane
    // count.
    EXPECT_EQ(image->GetInfo()[14], 32);
    EXPECT_EQ(image->GetData().size(), 4u);

    EXPECT_EQ(CAddBitmap::LoadImage(CString(junk)), nullptr);
    EXPECT_EQ(CAddBitmap::LoadImage(CString(folder / "missing.png")), nullptr);
}

} // namespace
