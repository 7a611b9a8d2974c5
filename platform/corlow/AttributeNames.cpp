/*
 * Maps attribute ids to names and back through the string table, where a name's string id is a
 * fixed base plus the attribute id.
 */
#include "platform/corlow/AttributeNames.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CorlowStrings.h"

UINT AttributeNameStringId(int id) {
    return IDS_CORLOW_ATTRIBUTE_NAME_BASE + static_cast<UINT>(id);
}

CString AttributeNameOfId(int id) {
    CString name;
    // Ids of 0 or less skip the table: -3 gives "Attribute -3".
    if (id <= 0 || !name.LoadString(AttributeNameStringId(id))) name.Format("Attribute %d", id);
    return name;
}

UINT CAttributeName::GetStringId(int id) {
    return AttributeNameStringId(id);
}

int AttributeIdOfName(const CString& name) {
    // The meanings the table names lie below 100.
    for (int id = 1; id < 100; ++id) {
        CString text;
        // Ids without a table entry are passed over, so a made-up "Attribute 5" text is not
        // matched to them.
        if (text.LoadString(AttributeNameStringId(id)) && text.CompareNoCase(name) == 0) return id;
    }
    return 0;
}
