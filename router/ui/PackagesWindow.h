#pragma once

#include "router/ui/BoardItemListWindow.h"

namespace marrowick::ui {

// The packages of the board's library by name (case ignored); selecting one
// selects every item of the components placed with it.
class PackagesWindow final : public BoardItemListWindow {
public:
    explicit PackagesWindow(BoardWindow& boardWindow);

protected:
    void fill(const board::RouterBoard& board) override;
    board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                const board::RouterBoard& board) const override;
};

} // namespace marrowick::ui
