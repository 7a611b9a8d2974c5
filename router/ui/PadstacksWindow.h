#pragma once

#include "router/ui/BoardItemListWindow.h"

namespace marrowick::ui {

// The padstacks of the board's library by name (case ignored); selecting one
// selects every pin and via made with it.
class PadstacksWindow final : public BoardItemListWindow {
public:
    explicit PadstacksWindow(BoardWindow& boardWindow);

protected:
    void fill(const board::RouterBoard& board) override;
    board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                const board::RouterBoard& board) const override;
};

} // namespace marrowick::ui
