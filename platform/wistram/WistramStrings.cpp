/*
 * Registers the utilities' message texts under their ids during static initialisation; callers put
 * their own parts in place of %1 and %2.
 */
#include "platform/wistram/WistramStrings.h"

#include "platform/mfc/StringTable.h"

namespace {

const StringResource kStrings[] = {
    {IDS_WISTRAM_UNTITLED, "Untitled"},
    {IDS_WISTRAM_CANNOT_OPEN_DOCUMENT, "Cannot open '%1': no reader for this kind of document."},
    {IDS_WISTRAM_CANNOT_MAKE_DOCUMENT, "A new %1 document cannot be made."},
    {IDS_WISTRAM_LOAD_FAILED, "%1: %2"},
};

const StringTableRegistration kWistramStringsRegistration(kStrings);

} // namespace
