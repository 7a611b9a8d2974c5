#pragma once

#include "platform/mfc/CString.h"

// Paths of the Windows world may name folders through %VARIABLES% and use
// backslashes. Before a path is compared or serves as a settings name it is
// brought into one form, so that every spelling of a file meets in one.

// The character that opens and closes a variable name in a path.
char GetExpandVariableChar();

// The path with its variables expanded and backslashes made slashes; runs
// of separators become one (a leading "//" of a share is kept).
CString NormaliseFilePath(const CString& path);
