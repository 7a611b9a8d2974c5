#pragma once

#include "router/ui/BoardItemListWindow.h"

namespace marrowick::ui {

// The groups of traces and vias that reach no pin, area or other item (left
// over from routing or editing), by net name, newer groups of a net first;
// selecting one selects the whole group.
class UnconnectedRouteWindow final : public BoardItemListWindow {
public:
    explicit UnconnectedRouteWindow(BoardWindow& boardWindow);

protected:
    void fill(const board::RouterBoard& board) override;
    board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                const board::RouterBoard& board) const override;

private:
    // Grows over every fill, so that later groups come first among equal
    // net names.
    int entryCounter_ = 0;
};

} // namespace marrowick::ui
