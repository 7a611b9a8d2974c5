#pragma once

#include "platform/mfc/CString.h"

// The folder of the running program, ending in a path separator, so that a
// file name can be appended as it is.
CString GetProgramPath();
