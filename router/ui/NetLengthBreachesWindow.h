#pragma once

#include "router/ui/BoardItemListWindow.h"

#include <memory>

namespace marrowick::interaction {
class RatsNest;
}

namespace marrowick::ui {

// The nets whose trace length is outside their net class's limits, by net
// name; selecting one selects every item of the net.
class NetLengthBreachesWindow final : public BoardItemListWindow {
public:
    explicit NetLengthBreachesWindow(BoardWindow& boardWindow);

protected:
    void prepareFill() override;
    void fill(const board::RouterBoard& board) override;
    board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                const board::RouterBoard& board) const override;

private:
    std::shared_ptr<interaction::RatsNest> ratsNest_;
};

} // namespace marrowick::ui
