#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBaseDesign;
class CPage;

// A bitmap of a design: the file it came from, its header block (a
// 40-byte device-independent bitmap header: width, height, planes, bits
// per pixel) and its pixel block (rows bottom-up, each padded to four
// bytes), as the design file keeps them.
class CDib : public CDesignItem {
public:
    // What the blocks describe once they agree with each other.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int bitsPerPixel = 0;
    };

    const CString& GetFilename() const { return m_filename; }
    void SetFilename(const CString& name) { m_filename = name; }
    const std::vector<std::uint8_t>& GetInfo() const { return m_info; }
    void SetInfo(const std::vector<std::uint8_t>& info);
    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    void SetData(const std::vector<std::uint8_t>& data);
    // Null unless the header is sound and the pixel block holds every row.
    const Bitmap* GetBitmap() const { return m_valid ? &m_bitmap : nullptr; }

private:
    void Check();

    CString m_filename;
    std::vector<std::uint8_t> m_info;
    std::vector<std::uint8_t> m_data;
    Bitmap m_bitmap;
    bool m_valid = false;
};

// A placed bitmap: drawn at a size (design units) on a page of the design,
// or in a symbol (owner set, no page).
class CDibInstance : public CDesignItem {
public:
    CDibInstance(CDib* dib, CBaseDesign* owner, int width, int height, CPage* page)
        : m_dib(dib), m_owner(owner), m_width(width), m_height(height), m_page(page) {}

    CDib* GetDib() const { return m_dib; }
    CBaseDesign* GetOwner() const { return m_owner; }
    CPage* GetPage() const { return m_page; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const CPoint& GetPosition() const { return m_position; }
    const CAngle& GetRotation() const { return m_rotation; }
    void Shift(const CPoint& offset) { m_position = m_position + offset; }
    void Rotate(const CAngle& angle);

private:
    CDib* m_dib;
    CBaseDesign* m_owner;
    int m_width;
    int m_height;
    CPage* m_page;
    CPoint m_position;
    CAngle m_rotation;
};

// The bitmaps of a design and their instances, owned here in the order
// made. A bitmap is found by its file name (without regard to case), so a
// file placed twice is kept once.
class CDesignBitmaps {
public:
    CDib* AddDib();
    CDib* FindDib(const CString& filename) const;
    // Deletes the bitmap and its instances.
    void DeleteDib(CDib* dib);
    // An instance of the bitmap in the owner (null: the design itself, on
    // the page).
    CDibInstance* AddDibInstance(CBaseDesign* owner, CDib* dib, int width, int height, CPage* page);
    const std::vector<std::unique_ptr<CDib>>& Dibs() const { return m_dibs; }
    const std::vector<std::unique_ptr<CDibInstance>>& Instances() const { return m_instances; }

private:
    std::vector<std::unique_ptr<CDib>> m_dibs;
    std::vector<std::unique_ptr<CDibInstance>> m_instances;
};
