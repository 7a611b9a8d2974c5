/*
 * Fills a list with the library's packages and maps chosen packages back to board items. The way
 * back goes from each item through its component number to the component and its package, so it
 * scans the whole board once per call.
 */
#include "router/ui/PackagesWindow.h"

#include "router/board/BoardItem.h"
#include "router/board/Component.h"
#include "router/board/RouterBoard.h"
#include "router/designfile/records/Packages.h"
#include "router/ui/RecordListEntry.h"

#include <set>

namespace marrowick::ui {

using PackageListEntry = RecordListEntry<designfile::Package>;

PackagesWindow::PackagesWindow(BoardWindow& boardWindow)
    : BoardItemListWindow(boardWindow, SecondaryWindowIndex::PACKAGES, "packages") {}

void PackagesWindow::fill(const board::RouterBoard& board) {
    const auto& packages = board.library().packages();
    if (!packages) return;
    for (designfile::PackagePtr& package : libraryRecordsByName(*packages)) addEntry(std::make_shared<PackageListEntry>(std::move(package)));
}

board::ItemSet PackagesWindow::collectItems(const std::vector<ListEntryPtr>& entries,
                                            const board::RouterBoard& board) const {
    // Packages are matched by address, not by name: a component counts only if it refers to the
    // same record object as the list entry.
    std::set<const designfile::Package*> chosen;
    for (const ListEntryPtr& entry : entries)
        chosen.insert(static_cast<const PackageListEntry&>(*entry).record().get());
    board::ItemSet items;
    board.forEachItem([&](const board::BoardItemPtr& item) {
        // Items without a positive component number belong to no component and are left out before
        // the lookup.
        if (item->getComponentNo() <= 0) return;
        const board::ComponentPtr component = board.components().get(item->getComponentNo());
        if (component && chosen.contains(component->getPackage().get())) items.insert(item);
    });
    return items;
}

} // namespace marrowick::ui
