/*
 * Stores bitmap blocks and checks them against each other whenever one is set, and owns the
 * bitmaps with their placed instances. A design makes its collection on the first call of Bitmaps.
 */
#include "platform/corlow/DesignBitmaps.h"

#include "platform/corlow/CDesign.h"

#include <algorithm>

namespace {

constexpr std::size_t kHeaderSize = 40;

// Reads four bytes, lowest first; the caller must make sure that at + 3 is inside the block.
std::int32_t Little32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
                                     static_cast<std::uint32_t>(b[at + 2]) << 16 |
                                     static_cast<std::uint32_t>(b[at + 3]) << 24);
}

} // namespace

void CDib::SetInfo(const std::vector<std::uint8_t>& info) {
    m_info = info;
    Check();
}

void CDib::SetData(const std::vector<std::uint8_t>& data) {
    m_data = data;
    Check();
}

void CDib::Check() {
    // The blocks may be set in either order: the result stays invalid until a call finds that both
    // agree.
    m_valid = false;
    if (m_info.size() < kHeaderSize) return;
    const std::int32_t width = Little32(m_info, 4);
    const std::int32_t height = Little32(m_info, 8);
    const int bits = m_info[14] | m_info[15] << 8;
    if (width <= 0 || height == 0 || (bits != 24 && bits != 32)) return;
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    const long long stride = ((static_cast<long long>(width) * bits + 31) / 32) * 4;
    // A negative height counts as its absolute value; it is widened first because the lowest
    // 32-bit value has no positive counterpart.
    const long long rows = height < 0 ? -static_cast<long long>(height) : height;
    if (static_cast<long long>(m_data.size()) < stride * rows) return;
    m_bitmap = Bitmap{width, static_cast<int>(rows), bits};
    m_valid = true;
}

void CDibInstance::Rotate(const CAngle& angle) {
    m_rotation = CAngle(CAngle::Normalized(static_cast<long long>(m_rotation.Value()) + angle.Value()));
}

CDib* CDesignBitmaps::AddDib() {
    m_dibs.push_back(std::make_unique<CDib>());
    return m_dibs.back().get();
}

CDib* CDesignBitmaps::FindDib(const CString& filename) const {
    for (const auto& dib : m_dibs)
        if (dib->GetFilename().CompareNoCase(filename) == 0) return dib.get();
    return nullptr;
}

void CDesignBitmaps::DeleteDib(CDib* dib) {
    // Instances point to the bitmap without owning it, so they go before it does.
    std::erase_if(m_instances, [dib](const auto& instance) { return instance->GetDib() == dib; });
    std::erase_if(m_dibs, [dib](const auto& own) { return own.get() == dib; });
}

CDibInstance* CDesignBitmaps::AddDibInstance(CBaseDesign* owner, CDib* dib, int width, int height, CPage* page) {
    m_instances.push_back(std::make_unique<CDibInstance>(dib, owner, width, height, page));
    return m_instances.back().get();
}

CDesignBitmaps& CDesign::Bitmaps() {
    if (!m_bitmaps) m_bitmaps = std::make_unique<CDesignBitmaps>();
    return *m_bitmaps;
}
