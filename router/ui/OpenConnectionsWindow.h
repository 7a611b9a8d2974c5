#pragma once

#include "router/ui/BoardItemListWindow.h"

#include <memory>

namespace marrowick::interaction {
class RatsNest;
}

namespace marrowick::ui {

// The open connections (air lines) of the rats nest by net name; selecting
// one selects the two items it joins.
class OpenConnectionsWindow final : public BoardItemListWindow {
public:
    explicit OpenConnectionsWindow(BoardWindow& boardWindow);

protected:
    void prepareFill() override;
    void fill(const board::RouterBoard& board) override;
    board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                const board::RouterBoard& board) const override;

private:
    std::shared_ptr<interaction::RatsNest> ratsNest_;
};

} // namespace marrowick::ui
