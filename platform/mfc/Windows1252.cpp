/*
 * Converts UTF-8 to Windows-1252 in one forward pass. AppendWindows1252 decodes a sequence into a
 * code point and passes it to ByteOf, which keeps codes that are the same in both sets and looks
 * the rest up in kHighBytes. Nothing is kept between calls, and what out already holds stays in
 * place.
 */
#include "platform/mfc/Windows1252.h"

#include <cstdint>

namespace {

// The characters of the bytes 0x80 to 0x9F that are not their own code point.
struct HighByte {
    char32_t codePoint;
    unsigned char byte;
};
constexpr HighByte kHighBytes[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

char ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (const HighByte& h : kHighBytes)
        if (h.codePoint == cp) return static_cast<char>(h.byte);
    return '?';
}

} // namespace

std::size_t AppendWindows1252(std::string_view utf8, std::string& out) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        ++count;
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // A byte that cannot start a sequence, 0x80 to 0xC1 or 0xF5 and up, gives -1 and so ends
        // as '?'.
        int extra = b >= 0xC2 && b <= 0xDF ? 1 : (b >= 0xE0 && b <= 0xEF ? 2 : (b >= 0xF0 && b <= 0xF4 ? 3 : -1));
        char32_t cp = extra == 1 ? b & 0x1F : (extra == 2 ? b & 0x0F : b & 0x07);
        bool valid = extra > 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= utf8.size()) {
                valid = false;
                break;
            }
            const auto c = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
            // E2 82 AC starts as 2, becomes 0x82, then 0x20AC, for which ByteOf finds the byte
            // 0x80.
            if ((c & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            // One '?' for the stray byte; what follows is read afresh.
            out += '?';
            ++i;
            continue;
        }
        out += ByteOf(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    // Equals the number of bytes appended, since a pass adds exactly one.
    return count;
}
