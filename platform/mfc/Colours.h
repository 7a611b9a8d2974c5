/*
 * Packs red, green and blue into one integer and unpacks them, keeping the low 8 bits of a
 * channel.
 */
#pragma once

#include "platform/mfc/WinTypes.h"

// A colour value of the Windows API: 0x00BBGGRR.
using COLORREF = DWORD;

// RGB(255, 128, 0) gives 0x000080FF; a channel of 256 wraps to 0.
constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF colour) {
    return static_cast<int>(colour & 0xFF);
}
constexpr int GetGValue(COLORREF colour) {
    return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF colour) {
    return static_cast<int>((colour >> 16) & 0xFF);
}
