/*
 * Builds the header block and the pixel block of a 32-bit bitmap, turning the rows from top-first
 * to bottom-first.
 */
#include "platform/trewick/SECDib.h"

namespace {

// Lowest byte first, so the pixel 0xAARRGGBB is stored as BB, GG, RR, AA.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

SECDib::SECDib(int width, int height, const std::vector<std::uint32_t>& pixels)
    : m_width(width), m_height(height), m_info(40, 0) {
    Put32(m_info, 0, 40);
    Put32(m_info, 4, static_cast<std::uint32_t>(width));
    Put32(m_info, 8, static_cast<std::uint32_t>(height));
    m_info[12] = 1;
    m_info[14] = 32;
    // A negative size counts as zero here, which leaves the pixel block empty.
    const std::size_t w = static_cast<std::size_t>(width > 0 ? width : 0);
    const std::size_t h = static_cast<std::size_t>(height > 0 ? height : 0);
    Put32(m_info, 20, static_cast<std::uint32_t>(w * h * 4));
    m_data.resize(w * h * 4);
    for (std::size_t row = 0; row < h; ++row)
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t from = row * w + x;
            // Pixels missing from a short list become 0. With a height of 2, source row 0 lands in
            // stored row 1.
            const std::uint32_t p = from < pixels.size() ? pixels[from] : 0;
            // Rows are kept bottom-up.
            Put32(m_data, ((h - 1 - row) * w + x) * 4, p);
        }
}
