#pragma once

#include "router/geometry/IntegerPoint.h"
#include "router/interaction/InteractionState.h"

#include <optional>
#include <vector>

namespace marrowick::interaction {

// Corners entered click by click, with a rubber band from the last corner to
// the mouse. Under the 90- and 45-degree rules every corner is snapped onto
// an axis-parallel (or diagonal) line through the one before. The
// subclasses turn the corners into something on the board.
class PolygonInputState : public InteractionState {
public:
    void draw(board::Graphics* graphics) override;
    std::string_view getPopupMenu() const override { return SHAPE_POPUP_MENU; }
    StatePtr mouseClicked(const geometry::RealPoint& point) override;
    StatePtr mouseMoved() override;
    StatePtr processLoggedPoint(const geometry::RealPoint& point) override;

    // The snapped point becomes the next corner; the clicked point is logged.
    void addCorner(const geometry::RealPoint& point);
    // The point under the board's angle rule as the next corner.
    geometry::IntegerPoint snapCorner(geometry::IntegerPoint point) const;
    // Under the 45- and 90-degree rules a corner that bends the closing edge
    // from the last corner to the first onto the rule.
    void closeCorners();

    const std::vector<geometry::IntegerPoint>& corners() const { return corners_; }

    static constexpr std::string_view SHAPE_POPUP_MENU = "shape_popup";

protected:
    // Discards the rats nest (the new shape changes the open connections).
    PolygonInputState(StatePtr returnState, BoardController& controller, ActionLogFile* actionLog);

    std::vector<geometry::IntegerPoint>& mutableCorners() { return corners_; }
    void message(std::string_view key);
    // The board's angle rule.
    int angleRuleOrdinal() const;

private:
    std::vector<geometry::IntegerPoint> corners_;
    std::optional<geometry::RealPoint> rubberBandEnd_;
};

} // namespace marrowick::interaction
