#pragma once

#include "platform/mfc/CString.h"

class CLibraryList;

// The description of a part read from a part library file (variables
// expanded; empty when the file does not open or lacks the part), and from
// the first file of the list that holds it (the list's enumeration flag
// cleared meanwhile and restored).
CString ReadPartDescription(const CString& library, const CString& name, bool& found);
CString FindPartDescription(CLibraryList* list, const CString& name);
