/*
 * Supplies the message and label texts behind the library's string ids. A constant table pairs ids
 * with their text, and a registration object built from that table during static initialisation
 * hands it over to the platform's string table, so nothing here has to be called. Both objects sit
 * in an unnamed namespace, so other sources cannot name them and work with the ids alone.
 */
#include "librarybasics/CaddlestoneStrings.h"

#include "platform/mfc/StringTable.h"

namespace {

// Two placeholder styles are mixed, and each text has to keep the one its caller fills in. The %s
// and %d texts are printf formats: "File %s Line %d" needs a string first and an integer second,
// so rewording must not swap them. In the %1, %2, %3 texts the number names the insert, so these
// may move within the sentence.
const StringResource kStrings[] = {
    {IDS_PART_CATEGORY, "Category"},
    {IDS_PARTS, "Parts"},
    {IDS_ERROR_WRITING_PART, "Error writing part - giving up"},
    {IDS_EDIT_BLOCK_NOT_FOUND, "Block '%1' not found."},
    {IDS_SYMBOL_EXISTS_OVERWRITE, "Symbol \"%s\" already exists in the library.\n\nOverwrite?"},
    {IDS_NO_TECHNOLOGY_FILE,
     "Unable to open technology file \"%1\".\n\nThe symbol has been opened without a technology file."},
    {IDS_PART_EXISTS_UPDATE, "Part \"%s\" already exists in the library.\n\nUpdate this part?"},
    {IDS_CONFIRM_OVERWRITE, "Confirm Overwrite"},
    {IDS_ADD_SYMBOLS_TO_LIBRARY, "Add Symbols To Library"},
    {IDS_ADD_PARTS_TO_LIBRARY, "Add Parts To Library"},
    {IDS_TOP_LAYER, "Top"},
    {IDS_SYMBOL_NOT_WRITTEN, "Symbol \"%1\" could not be written to the library '%2':\n%3"},
    {IDS_NO_LIBRARIES_FOR, "No libraries defined for %1."},
    {IDS_NO_LIBRARIES_IN_LIST, "No libraries defined in library list."},
    {IDS_PART_NOT_FOUND, "Part \"%1\" not found."},
    {IDS_SYMBOL_NOT_FOUND, "Symbol \"%1\" not found."},
    {IDS_PART_VERSION_DIFFERS,
     "Design already has part \"%1\" but with a different version\nto the part in the library. The local version "
     "will be used.\n\nUse the 'Reload Parts' option to update the parts in the design\nto the latest version in the "
     "library."},
    {IDS_SYMBOL_VERSION_DIFFERS,
     "Design already has symbol \"%1\" but with a different version\nto the symbol in the library. The local "
     "version will be used.\n\nUse the 'Reload' option to update the symbols in the design\nto the latest version "
     "in the library."},
    {IDS_BLOCK_NOT_FOUND, "Block '%1' not found"},
    {IDS_ADD_LIBRARY_FOLDER,
     "New library folder '%1'\nis not currently in the list of library folders.\n\nDo you want to add it to the "
     "list?"},
    {IDS_LIBRARY_NOT_CREATED, "The library '%1' could not be created:\n%2"},
    {IDS_PACKAGE_TOO_MANY_VALUES, "File %s Line %d : too many values on line"},
    {IDS_PACKAGE_UNRECOGNISED, "File %s Line %d : unrecognised command"},
    {IDS_PACKAGE_TOO_FEW_VALUES, "File %s Line %d : too few values on line"},
    {IDS_PACKAGE_NO_EQUALS, "File %s Line %d : no '=' on line"},
    {IDS_PACKAGE_OUT_OF_RANGE, "File %s Line %d : number out of range"},
    {IDS_SCANNING_LIBRARIES, "Scanning Libraries..."},
    {IDS_NONE_ENTRY, "[None]"},
    {IDS_NEW_LIBRARY_ENTRY, "[New Library]"},
    {IDS_CHOOSE_A_LIBRARY, "Choose a library."},
    {IDS_ALL_LIBRARIES_ENTRY, "[All Libraries]"},
    {IDS_CURRENT_DESIGN_ENTRY, "[Current Design]"},
    {IDS_ALL_FOLDERS_ENTRY, "[All Folders]"},
    {IDS_NO_PART_NAME, "No Part Name specified"},
    {IDS_QUANTITY_BELOW_MINIMUM, "Quantity value is less than the acceptable minimum"},
    {IDS_GRID_DXF_ITEM_TYPE_CLASS, "Grid DXF Item Type Class"},
};

// Nothing reads this object; constructing it is its whole purpose. Initialisation order between
// source files is not fixed, so static initialisers elsewhere cannot count on these texts yet.
const StringTableRegistration kCaddlestoneStringsRegistration(kStrings);

} // namespace
