#pragma once

#include "platform/mfc/CString.h"

// Steps a name to the next one: a trailing number counts up ("R9" gives
// "R10", "__1" gives "__2"); otherwise the last letter or digit steps with
// carry ("AA" gives "AB", "AZ" gives "BA", "Z" gives "AA"); a name that ends
// in neither gets "1" appended.
void IncrementString(CString& text);
