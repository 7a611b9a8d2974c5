#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/WinTypes.h"

class CComponent;

// COLORREF values (0x00BBGGRR) of the colour code; kNoColour is a gap in a
// band list and a ring that is not drawn.
inline constexpr DWORD kNoColour = 0xFFFFFFFF;

// The rings of a resistor ("R...") or inductor ("L...") from its value and
// tolerance attributes, in the standard colour code: the significant digits,
// the multiplier, a gap and the tolerance. They are appended to bands; the
// result is false, with nothing appended, for other components, a missing
// value or a value the code cannot show. bodyColour does not change the
// result; fiveBand gives resistors three significant digits.
//
// Numbers are read and printed in the "C" locale whatever the process's.
FENMARCH_API bool GetColourBands(CComponent* component, CArray<DWORD, DWORD>& bands, DWORD bodyColour, bool fiveBand);
