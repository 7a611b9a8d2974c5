#pragma once

#include "platform/mfc/CString.h"

class CDesign;

// The name itself when no net of the design has it (compared exactly, as
// net names are); otherwise the first free name of its stem counting up from
// its number ("NET1" taken gives "NET2", ...; a name without a number gets
// one, from 1).
CString FindFreeNetName(const CDesign* design, const CString& name);
