#pragma once

#include "router/board/ItemCollections.h"
#include "router/designfile/records/Padstack.h"
#include "router/geometry/IntegerPoint.h"
#include "router/interaction/InteractionState.h"

#include <map>

namespace marrowick::board {
class RouterBoard;
}

namespace marrowick::interaction {

// Copies of the selected drilled items and keepout areas follow the mouse;
// every click inserts a further copy of them there (component items with
// new components), optionally shifted to another layer. Each click that
// inserts anything is one undo level, taken before its first change; a
// copy that collides is skipped and gets no component.
class CopyItemsState final : public InteractionState {
public:
    using PadstackMap = std::map<const designfile::Padstack*, designfile::PadstackPtr>;

    // Null when there are no items. The rats nest is discarded first.
    static StatePtr start(const geometry::RealPoint& point, const board::ItemSet& items, StatePtr returnState,
                          BoardController& controller, ActionLogFile* actionLog);

    bool changeLayer(int layer) override;
    void draw(board::Graphics* graphics) override;
    std::string_view getPopupMenu() const override { return POPUP_MENU; }
    StatePtr mouseClicked(const geometry::RealPoint&) override;
    StatePtr mouseMoved() override;
    StatePtr processLoggedPoint(const geometry::RealPoint& point) override;

    // The padstack with its shapes moved so that it starts on the layer.
    static designfile::PadstackPtr shiftPadstack(PadstackMap& map, board::RouterBoard& board,
                                                 const designfile::PadstackPtr& padstack, int layer);

    const board::ItemList& copies() const { return copies_; }

    static constexpr std::string_view POPUP_MENU = "copy_popup";

private:
    CopyItemsState(const geometry::RealPoint& point, const board::ItemSet& items, StatePtr returnState,
                   BoardController& controller, ActionLogFile* actionLog);
    void insertCopies();
    void moveTo(const geometry::RealPoint& point);

    geometry::IntegerPoint startPosition_;
    board::ItemList copies_;
    geometry::IntegerPoint currentPosition_;
    int layer_ = 0;
    geometry::IntegerPoint previousPosition_;
    bool layerChanged_ = false;
    // Per copy: where its component was put down last (the start at first);
    // a copied component goes where the mouse moved the copy from there.
    std::vector<geometry::IntegerPoint> componentStarts_;
};

} // namespace marrowick::interaction
