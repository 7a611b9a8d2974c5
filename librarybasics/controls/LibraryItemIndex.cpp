/*
 * Copies the entries of a library file into an item index. The symbol filter reads attributes by
 * number, 0 for the pad count and 2 for the type, so the order of the names must match the four
 * attribute slots of an entry.
 */
#include "librarybasics/controls/LibraryItemIndex.h"

#include "platform/corlow/CLibraryContent.h"

void FillLibraryItemIndex(const CLibraryContent& content, CLibraryIndex& index) {
    const bool parts = content.GetKind() == LibraryKind::kParts;
    static const char* const kPartAttributes[4] = {"#Unused0", "#PinCount", "#PinFlag", "#PartKind"};
    static const char* const kSymbolAttributes[4] = {"#PadCount", "#Unused1", "#SymbolType", "#Unused3"};
    // Names are added only to an index without attributes, so filling the same index again does
    // not double them.
    if (index.GetAttributeCount() == 0)
        for (const char* name : parts ? kPartAttributes : kSymbolAttributes) index.AddAttribute(name);
    index.Reserve(content.Entries().size());
    POSITION pos = nullptr;
    for (const CLibraryContent::Entry& entry : content.Entries()) {
        CLibraryItem* item = index.Add(pos, entry.name);
        for (int i = 0; i < 4; ++i) item->SetAttribute(i, entry.attributes[i]);
    }
}
