#pragma once

#include "platform/mfc/CString.h"

class CDesign;

// Reads a length typed by the user or held in an attribute: a decimal number
// (point as decimal separator whatever the locale), optionally followed by a
// unit: "mm", "cm", "um", "in" or '"', "mil", "th" or "thou", without regard
// to case, blanks allowed around it. Without a unit the design's unit applies
// (millimetres without a design or for a unit name not listed). On success
// value is the length in database units (100000 per millimetre, rounded half
// away from zero) and the result is true; text that is not such a length, or
// a length beyond the 32-bit range, gives false and leaves value as it was.
bool ReadLengthValue(const CDesign* design, const CString& text, int& value);
