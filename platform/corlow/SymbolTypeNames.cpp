/*
 * Ties symbol type numbers to string ids and enters the text of those ids in the string table.
 */
#include "platform/corlow/SymbolTypeNames.h"

#include "platform/mfc/StringTable.h"

namespace {

const StringResource kSymbolTypeStrings[] = {
    {IDS_CORLOW_SYMBOL_TYPE_SYMBOL, "Symbol"},
    {IDS_CORLOW_SYMBOL_TYPE_BLOCK_PORT, "Block Port"},
    {IDS_CORLOW_SYMBOL_TYPE_BLOCK, "Block Symbol"},
    {IDS_CORLOW_SYMBOL_TYPE_PORT, "Port"},
    {IDS_CORLOW_SYMBOL_TYPE_STAR_POINT, "Star Point"},
    {IDS_CORLOW_SYMBOL_TYPE_EMBEDDED, "Embedded Component"},
};

// Registers during static initialization, so no call is needed; the array must stay defined above
// it.
const StringTableRegistration kSymbolTypeStringsRegistration(kSymbolTypeStrings);

} // namespace

UINT GetSymbolTypeStringId(int symbolType) {
    switch (symbolType) {
    case 1: return IDS_CORLOW_SYMBOL_TYPE_BLOCK_PORT;
    case 2: return IDS_CORLOW_SYMBOL_TYPE_BLOCK;
    case 5: return IDS_CORLOW_SYMBOL_TYPE_PORT;
    case 6: return IDS_CORLOW_SYMBOL_TYPE_STAR_POINT;
    case 7: return IDS_CORLOW_SYMBOL_TYPE_EMBEDDED;
    // Also covers 3, 4 and negative numbers, so the result is one of the ids registered above.
    default: return IDS_CORLOW_SYMBOL_TYPE_SYMBOL;
    }
}
