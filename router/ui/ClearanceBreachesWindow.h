#pragma once

#include "router/ui/BoardItemListWindow.h"

namespace marrowick::board {
class BoardItem;
}

namespace marrowick::ui {

// The clearance breaches of the board, one entry per breach place (its
// centre and layer), ordered by place; selecting one selects both items and
// shows the selection's breaches.
class ClearanceBreachesWindow final : public BoardItemListWindow {
public:
    explicit ClearanceBreachesWindow(BoardWindow& boardWindow);

    // The kind of item in words: pin, via, trace, copper area, the three
    // keepouts, board outline, else an unknown kind.
    static std::string itemKindName(const board::BoardItem& item, const board::Locale& locale);

protected:
    void fill(const board::RouterBoard& board) override;
    board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                const board::RouterBoard& board) const override;
    void afterSelecting() override;
};

} // namespace marrowick::ui
