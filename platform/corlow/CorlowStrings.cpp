/*
 * Ties the ids of CorlowStrings.h to their texts and registers the table while the program's
 * static objects are initialised.
 */
#include "platform/corlow/CorlowStrings.h"

#include "platform/mfc/StringTable.h"

namespace {

// Attribute names are keyed by the base plus the fixed meaning from DesignAttributeIds.h: 31200 +
// 8 = 31208 gives "Footprint", as kFootprint is 8. The offsets are plain literals, so a meaning
// renumbered there must be renumbered here too.
const StringResource kStrings[] = {
    {IDS_CORLOW_MASTER_VARIANT, "Master"},
    {IDS_CORLOW_COMPONENT_EXISTS, "Component \"%1\" already exists."},
    {IDS_CORLOW_FOOTPRINT_NOT_FOUND, "Footprint \"%1\" not found."},
    {IDS_CORLOW_PIN_LIMIT, "The design may hold at most %1 pins."},
    {IDS_CORLOW_SYMBOL_NOT_FOUND, "Symbol \"%1\" not found."},
    {IDS_CORLOW_NO_REPRESENTATION, "Part \"%1\" has no representation to draw it with."},
    {IDS_CORLOW_ATTRIBUTE_ADDED, "Attribute \"%1\" of \"%2\" was added to the design."},
    {IDS_CORLOW_NOT_IN_LIBRARY, "Library '%1' does not hold \"%2\"."},
    {IDS_CORLOW_LIBRARY_FILE, "%1"},
    {IDS_CORLOW_WRONG_LIBRARY_KIND, "%1: the library holds %2, not %3."},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + 8, "Footprint"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + 30, "<SPICE Device>"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + 31, "<SPICE Model>"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + 34, "<SPICE Parameters>"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + 35, "<SPICE Generic Part>"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + 41, "<SPICE Pins>"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + 42, "SPICE Gates"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + 57, "Symbol Type"},
    {IDS_CORLOW_ATTRIBUTE_NAME_BASE + 19, "Height"},
};

// Stands below kStrings because objects of one file are initialised in order of definition.
const StringTableRegistration kCorlowStringsRegistration(kStrings);

} // namespace
