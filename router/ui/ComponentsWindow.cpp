/*
 * Lists a board's components in name order and turns the selected entries back into board items.
 * Each entry holds its component, so collectItems needs no lookup by name and asks the board for
 * the items by component number.
 */
#include "router/ui/ComponentsWindow.h"

#include "router/board/BoardItem.h"
#include "router/board/Component.h"
#include "router/board/RouterBoard.h"
#include "router/ui/RecordListEntry.h"

#include <algorithm>
#include <set>

namespace marrowick::ui {

using ComponentListEntry = RecordListEntry<board::Component>;

ComponentsWindow::ComponentsWindow(BoardWindow& boardWindow)
    : BoardItemListWindow(boardWindow, SecondaryWindowIndex::COMPONENTS, "components") {}

void ComponentsWindow::fill(const board::RouterBoard& board) {
    const board::ComponentTable& table = board.components();
    std::vector<board::ComponentPtr> sorted;
    sorted.reserve(static_cast<std::size_t>(table.count()));
    // Component numbers start at 1; a number that gives null is left out.
    for (int i = 1; i <= table.count(); ++i)
        if (board::ComponentPtr component = table.get(i)) sorted.push_back(std::move(component));
    // The sort is stable, so components whose names compare equal stay in number order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->compareNames(*b) < 0; });
    for (board::ComponentPtr& component : sorted) addEntry(std::make_shared<ComponentListEntry>(std::move(component)));
}

board::ItemSet ComponentsWindow::collectItems(const std::vector<ListEntryPtr>& entries,
                                              const board::RouterBoard& board) const {
    board::ItemSet items;
    for (const ListEntryPtr& entry : entries) {
        // The cast relies on fill, which adds entries of this type and no other.
        const board::ComponentPtr& component = static_cast<const ComponentListEntry&>(*entry).record();
        for (const board::BoardItemPtr& item : board.itemsOfComponent(component->no())) items.insert(item);
    }
    return items;
}

} // namespace marrowick::ui
