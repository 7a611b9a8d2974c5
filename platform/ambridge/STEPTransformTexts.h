#pragma once

#include "platform/mfc/CString.h"

class CDesign;

// The texts of a component's STEP model placement (attributes 86 and 87):
// three values separated by commas or blanks, x, y and z. Offsets are
// lengths as the design's length fields take them ("0,0,-1mm"; without a
// unit the design's unit), in database units; rotations are degrees. A
// missing value counts as 0; false when a value is not a number (the
// results are then all 0).
bool GetSTEPOffsets(const CDesign* design, const CString& text, long& x, long& y, long& z);
bool GetSTEPRotations(const CString& text, double& rx, double& ry, double& rz);
