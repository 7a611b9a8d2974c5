#pragma once

#include "router/ui/BoardItemListWindow.h"

namespace marrowick::ui {

// The traces with a free end and the vias that lead nowhere, by net name,
// place and layer; selecting one selects the trace or via.
class RouteStubWindow final : public BoardItemListWindow {
public:
    explicit RouteStubWindow(BoardWindow& boardWindow);

protected:
    void fill(const board::RouterBoard& board) override;
    board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                const board::RouterBoard& board) const override;
};

} // namespace marrowick::ui
