#include "librarybasics/CaddlestoneStrings.h"

#include "platform/mfc/StringTable.h"

namespace {

const StringResource kStrings[] = {
    {IDS_PART_CATEGORY, "Category"},
    {IDS_PACKAGE_TOO_MANY_VALUES, "File %s Line %d : too many values on line"},
    {IDS_PACKAGE_UNRECOGNISED, "File %s Line %d : unrecognised command"},
    {IDS_PACKAGE_TOO_FEW_VALUES, "File %s Line %d : too few values on line"},
    {IDS_PACKAGE_NO_EQUALS, "File %s Line %d : no '=' on line"},
    {IDS_PACKAGE_OUT_OF_RANGE, "File %s Line %d : number out of range"},
};

const StringTableRegistration kRegistration(kStrings);

} // namespace
