#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

// The names of the attributes with a fixed meaning, from the data model's
// string table: the string id of a meaning, and its name ("Attribute %d"
// for a meaning the table does not name).
UINT AttributeNameStringId(int id);
CString AttributeNameOfId(int id);
// The fixed meaning whose name this is (without regard to case); 0 for a
// name of the user's own.
int AttributeIdOfName(const CString& name);
