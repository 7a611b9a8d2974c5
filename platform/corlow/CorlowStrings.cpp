#include "platform/corlow/CorlowStrings.h"

#include "platform/mfc/StringTable.h"

namespace {

const StringResource kStrings[] = {
    {IDS_CORLOW_MASTER_VARIANT, "Master"},
};

const StringTableRegistration kRegistration(kStrings);

} // namespace
