#pragma once

#include <cstdint>
#include <vector>

// A device-independent bitmap in memory: its 40-byte header block (width,
// height, one plane, 32 bits per pixel, no compression) and its pixel block
// (blue, green, red, alpha; rows bottom-up).
class SECDib {
public:
    // A bitmap of the size from pixels given top row first, each 0xAARRGGBB.
    SECDib(int width, int height, const std::vector<std::uint32_t>& pixels);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const std::vector<std::uint8_t>& GetInfo() const { return m_info; }
    const std::vector<std::uint8_t>& GetData() const { return m_data; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_info;
    std::vector<std::uint8_t> m_data;
};
