#include "librarybasics/CaddlestoneStrings.h"

#include "platform/mfc/StringTable.h"

namespace {

const StringResource kStrings[] = {
    {IDS_PART_CATEGORY, "Category"},
};

const StringTableRegistration kRegistration(kStrings);

} // namespace
