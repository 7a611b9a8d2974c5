#pragma once

#include "platform/mfc/CString.h"

class CPad;

// The text by which a pad of a placed component is known in net lists:
// the component's name, ".", the pad's name ("U1.14"). A pad of no
// component gives its name alone.
CString GetNodeStr(const CPad* pad);
