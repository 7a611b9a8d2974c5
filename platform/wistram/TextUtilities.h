#pragma once

#include "platform/mfc/CString.h"

// Wildcard match of a whole text: '*' matches any run of characters, '?' any
// one character.
bool StringMatch(const CString& pattern, const CString& text, bool caseSensitive);

// The text with every %NAME% of a set environment variable replaced by its
// value; unknown names stay as they are.
CString ExpandVariables(const CString& text);
