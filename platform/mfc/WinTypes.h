#pragma once

// The plain types of the Windows API as the libraries' code spells them.
// Pointer-sized values are INT_PTR/UINT_PTR: never squeeze a pointer into a
// 32-bit integer.

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LPCTSTR = const char*;
using LPCSTR = const char*;

// An opaque place in a list; null before the first and after the last item.
struct PositionTag;
using POSITION = PositionTag*;

// A loaded shared library.
using HINSTANCE = void*;
using HMODULE = void*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
