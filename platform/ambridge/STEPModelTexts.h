#pragma once

#include "platform/mfc/CString.h"

class CDesign;

// The texts the host keeps with a component's STEP model: its offsets and
// its rotations. Both are three values separated by commas, blanks around
// them allowed. An offset is a length with an optional unit ("mm", "mil",
// "in", and the others CLengthUnit reads); without one it is in the
// design's unit. A rotation is in degrees.
//
// A text that does not read as three values gives three zeros and false.

// Offsets in database units, rounded half away from zero.
bool GetSTEPOffsets(const CDesign* design, const CString& text, long& x, long& y, long& z);
bool GetSTEPRotations(const CString& text, double& rx, double& ry, double& rz);
