#include "platform/wistram/WistramStrings.h"

#include "platform/mfc/StringTable.h"

namespace {

const StringResource kStrings[] = {
    {IDS_WISTRAM_UNTITLED, "Untitled"},
};

const StringTableRegistration kRegistration(kStrings);

} // namespace
