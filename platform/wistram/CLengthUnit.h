#pragma once

#include "platform/mfc/CString.h"

// Units of length of the host suite and the reading of lengths typed or kept
// in attributes.
class CLengthUnit {
public:
    // Unit codes: what a number without a unit of its own is read in.
    enum EUnit { kDatabase = 0, kThou = 1, kInch = 2, kCentimetre = 3, kMicrometre = 4, kMillimetre = 7 };

    // A decimal number (decimalPoint as its separator), optionally followed
    // by a unit ("mm", "cm", "um", "in" or '"', "mil", "th", "thou"; case
    // and blanks around it do not matter); without one it is in the default
    // unit. True with value in database units (100000 per millimetre, not
    // rounded); false, value untouched, for any other text or an unknown
    // default unit.
    static bool ReadLengthValue(const CString& text, double& value, int defaultUnit = kMillimetre,
                                char decimalPoint = '.');
    // The unit code of a unit's name as lengths carry it ("mm", "mil", ...,
    // without regard to case); -1 for any other text.
    static int UnitOfName(const CString& name);
};
