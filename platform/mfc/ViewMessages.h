#pragma once

#include "platform/mfc/WindowMessages.h"

// The messages of views and frames, with the values of the Windows API.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;

// The keys and buttons held during a mouse message (its wParam).
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr int SW_SHOWNORMAL = 1;

// Mouse positions in lParam: x in the low word, y in the high word, signed.
inline constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>((static_cast<unsigned>(low) & 0xFFFF) | ((static_cast<unsigned>(high) & 0xFFFF) << 16));
}
inline constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<short>(value & 0xFFFF); }
inline constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<short>((value >> 16) & 0xFFFF); }
// A wheel message's wParam: keys in the low word, the signed delta in the high word.
inline constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM value) { return static_cast<short>((value >> 16) & 0xFFFF); }
