/*
 * Fills a list with the library's padstacks and finds the pins and vias that use the chosen ones.
 * Each entry shares ownership of its record, and the search compares record addresses, so two
 * padstacks of equal name stay distinct.
 */
#include "router/ui/PadstacksWindow.h"

#include "router/board/ComponentPin.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/designfile/records/Padstacks.h"
#include "router/ui/RecordListEntry.h"

#include <set>

namespace marrowick::ui {

using PadstackListEntry = RecordListEntry<designfile::Padstack>;

PadstacksWindow::PadstacksWindow(BoardWindow& boardWindow)
    : BoardItemListWindow(boardWindow, SecondaryWindowIndex::PADSTACKS, "padstacks") {}

void PadstacksWindow::fill(const board::RouterBoard& board) {
    const auto& padstacks = board.library().padstacks();
    if (!padstacks) return;
    for (designfile::PadstackPtr& padstack : libraryRecordsByName(*padstacks)) addEntry(std::make_shared<PadstackListEntry>(std::move(padstack)));
}

board::ItemSet PadstacksWindow::collectItems(const std::vector<ListEntryPtr>& entries,
                                             const board::RouterBoard& board) const {
    // Gathering the choice in a set first lets one pass over the pins and one over the vias serve
    // any number of entries.
    std::set<const designfile::Padstack*> chosen;
    for (const ListEntryPtr& entry : entries)
        chosen.insert(static_cast<const PadstackListEntry&>(*entry).record().get());
    board::ItemSet items;
    // Pins and vias are separate collections on the board, but both go into the same result set.
    for (const board::ComponentPinPtr& pin : board.allPins())
        if (chosen.contains(pin->getPadstack().get())) items.insert(pin);
    for (const board::ViaPtr& via : board.allVias())
        if (chosen.contains(via->getPadstack().get())) items.insert(via);
    return items;
}

} // namespace marrowick::ui
