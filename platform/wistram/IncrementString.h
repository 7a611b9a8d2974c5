#pragma once

#include "platform/mfc/CString.h"

// The text with its trailing decimal number counted up by one, keeping its
// leading zeros ("A09" gives "A10", "9" gives "10"); a text without one
// gets "1" appended.
CString IncrementString(const CString& text);
