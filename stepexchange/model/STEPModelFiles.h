#pragma once

#include "platform/mfc/CString.h"

// Finding the STEP model file that a component's attribute names, in the
// enabled folders of the STEP model list (Caddlestone's library settings),
// in the list's order. Names written on Windows may use backslashes and
// another letter case than the file: each part of the name is matched
// without regard to case where the exact spelling does not exist (the first
// match in name order). A name that climbs out of its folder ("..") finds
// nothing. With nameOnly the folder part of the name is dropped. The first
// file that exists and is not disabled in the library settings is the
// model; empty when there is none.
CString FindSTEPModelFile(const CString& name, bool nameOnly);
