#pragma once

#include "platform/mfc/CString.h"

// True when the settings section exists: it holds a value or a section
// below it. A section header with nothing in it does not count, as the
// settings file keeps no empty sections.
bool RegistrySectionExists(const CString& section);
