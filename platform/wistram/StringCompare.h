#pragma once

#include "platform/mfc/CString.h"

// Orders two texts for display: negative, 0 or positive. Without
// caseSensitive letters compare without regard to case; with numbers, runs
// of digits compare by value (R2 before R10); with stable, texts that are
// equal so far are ordered by their exact characters, so only identical
// texts give 0.
int StringCompare(const CString& a, const CString& b, bool caseSensitive, bool numbers, bool stable);
