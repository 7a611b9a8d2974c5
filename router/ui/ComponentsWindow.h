#pragma once

#include "router/ui/BoardItemListWindow.h"

namespace marrowick::ui {

// The components of the board by name; selecting one selects its items.
class ComponentsWindow final : public BoardItemListWindow {
public:
    explicit ComponentsWindow(BoardWindow& boardWindow);

protected:
    void fill(const board::RouterBoard& board) override;
    board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                const board::RouterBoard& board) const override;
};

} // namespace marrowick::ui
