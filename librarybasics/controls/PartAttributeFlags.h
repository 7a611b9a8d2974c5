#pragma once

#include "platform/mfc/CString.h"

class CDesign;

// Gives the design's attribute names the flags (hidden, hyperlink) that the
// first enabled part library holding the part declares for them; names the
// library does not declare keep theirs.
void AdoptLibraryAttributeFlags(CDesign* design, const CString& partName);
