#pragma once

#include "platform/mfc/CString.h"

// An extension in the one form the suite stores: blanks trimmed and a
// leading point ("cml", ".cml" and " .cml" all give ".cml"); an empty text
// stays empty.
CString NormaliseExtension(const CString& extension);
