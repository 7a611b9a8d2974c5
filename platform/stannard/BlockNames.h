#pragma once

#include "platform/mfc/CString.h"

class CDesign;

// The first name of the stem that no block instance of the design has
// (compared without regard to case): the stem with 1, 2, ... appended, or
// counting on from the stem's own trailing number.
CString FirstFreeBlockInstName(const CDesign* design, const CString& stem);
