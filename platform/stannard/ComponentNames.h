#pragma once

#include "platform/mfc/CString.h"

#include <functional>

class CDesign;

// The name itself when no component of the design has it (without regard to
// case); otherwise the first free name of its stem counting up from its
// number ("U1" taken gives "U2", "U3", ...; a name without a number gets one,
// from 1). A design that is null takes the name as it is.
CString FirstFreeComponentName(const CDesign* design, const CString& name);

// The same rule over any kind of name: taken says whether a name is in use.
CString FirstFreeName(const CString& name, const std::function<bool(const CString&)>& taken);
