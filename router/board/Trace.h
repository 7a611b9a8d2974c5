#pragma once

#include "router/board/BoardItem.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Point.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace marrowick::board {

class CopperArea;

class ComponentPin;
class PathTrace;
class TraceTightener;

using PathTracePtr = std::shared_ptr<PathTrace>;
using PathTracePair = std::array<PathTracePtr, 2>;

// A piece of copper track of constant width on one layer. PathTrace is the
// only concrete trace; this class holds what the obstacle, contact and
// selection rules need of any trace.
class Trace : public BoardItem {
public:
    int getHalfWidth() const { return halfWidth_; }
    int getLayer() const { return layer_; }
    // Stores, nothing else; the caller keeps trees and store in step.
    void setLayer(int layer) { layer_ = layer; }

    virtual geometry::Point firstCorner() const = 0;
    virtual geometry::Point lastCorner() const = 0;
    // Corners of the centre line; a usable trace has at least two.
    virtual int cornerCount() const = 0;
    // The approximate length of the centre line.
    virtual double length() const = 0;
    // The half width of the trace's shapes in a tree compensated for
    // clearance.
    int compensatedHalfWidth(const ItemSearchTree& tree) const;

    // The items connected to the trace at an end corner: traces ending
    // there, drilled items centred there, copper areas containing it, on the
    // trace's layer and (unless anyNet) of a common net. Empty for a point
    // that is no end corner. The editing code relies on these exact contacts;
    // what the end's copper touches besides is in endContacts.
    ItemSet contactsAt(const geometry::Point& point, bool anyNet) const;
    ItemSet contactsAtStart() const { return contactsAt(firstCorner(), false); }
    ItemSet contactsAtEnd() const { return contactsAt(lastCorner(), false); }
    // The two ends are connected through other items.
    bool closesLoop() const;
    // For a loose end (no exact contact of a common net at the end corner):
    // the pins of the trace's nets whose pads the end's copper overlaps, as
    // hand-routed ends lie anywhere in their pads. Empty otherwise.
    ItemSet padsTouchedAt(const geometry::Point& point) const;
    // What the copper of the end touches: its exact contacts, or for a loose
    // end the pins it overlaps. Connectivity (normalContacts, isDangling,
    // closesLoop) counts these.
    ItemSet endContacts(const geometry::Point& point) const;
    // An end without exact contact (isDangling also counts the pads a loose
    // end overlaps): what the push code cleans up behind a detour.
    bool hasLooseEnd() const;
    // The net class of the first net keeps copper areas out of the walk of
    // closesLoop.
    bool contactSwitchOfFirstNet() const;
    // The end corner nearer the point; the last on a tie.
    geometry::Point nearestEndCorner(const geometry::Point& point) const;
    // The pins of the trace's nets that its end corners overlap.
    ItemSet endPins() const;

    // Whether the trace leaves a restricted pin at that end cleanly.
    virtual bool validatePinExit(bool atStart) const = 0;
    // Joins the trace with neighbours that continue it; only on the board.
    virtual bool combine() = 0;
    // Tightens the trace with the tightener when its rules allow it.
    virtual bool tightenWith(TraceTightener& tightener) = 0;
    // Splits the trace where items of its nets meet it inside a segment
    // (only segments meeting area, when given); the traces now standing in
    // its place (none when it was removed).
    virtual std::vector<PathTracePtr> splitAtContacts(const geometry::OctagonBox* area) = 0;
    // The two traces made by cutting across the segment through the point;
    // none when no segment holds it or the split does not happen.
    virtual std::optional<PathTracePair> splitAt(const geometry::IntegerPoint& point) = 0;
    // Segment i of the centre line as a shape of zero width; null (warning)
    // outside the segments.
    virtual geometry::ConvexPolygonShapePtr segmentShape(int index) const = 0;

    // BoardItem
    ItemType type() const override { return ItemType::TRACE; }
    int firstLayer() const override { return layer_; }
    int lastLayer() const override { return layer_; }
    bool isOnLayer(int layer) const override { return layer == layer_; }
    int shapeLayer(int) const override { return layer_; }
    ItemSet normalContacts() const override;
    std::vector<geometry::IntegerPoint> attachPoints() const override;
    bool isDangling() const override;
    bool touchesSameItemAtBothEnds() const override;
    bool isPushable() const override;
    bool isPushLocked() const override;
    bool isPassableForNet(int net) const override { return containsNet(net); }
    std::optional<geometry::Point> contactPoint(const BoardItem& other) const override;
    std::optional<geometry::Point> contactPointWithTrace(const Trace& trace) const override;
    std::optional<geometry::Point> contactPointWithDrilledItem(const DrilledItem& item) const override;
    ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const override;
    double drawIntensity(const DrawingContext& context) const override;
    int drawPriority() const override { return 3; }

protected:
    // The two ends touch one piece of the area's pour.
    bool endsShareAreaPiece(const CopperArea& area) const;
    // The layer is clamped into 0 .. layer count - 1 (0 .. without board).
    Trace(int layer, int halfWidth, std::span<const int> nets, int clearanceClass, int id, int componentNo,
          LockLevel lockLevel, BoardContainer* board);
    Trace(const Trace& other, int id);

    // The contact switch of the net class of the first net: copper areas
    // then count as connections of their own; false without net or class.

private:
    // The pins of the trace's nets whose pads the copper of the end overlaps.
    ItemSet overlappedPads(const geometry::Point& point) const;
    // One item among the centred contacts of both ends (an area only where
    // both ends lie on one piece of its pour).
    bool sharesItemAtBothEnds(const ItemSet& atStart, const ItemSet& atEnd) const;
    // The pieces of the area's pour that the end at the point reaches: by its
    // own copper, or through a pin or via among its contacts there.
    std::vector<int> piecesAtEnd(const CopperArea& area, const geometry::Point& end, const ItemSet& contacts) const;
    // The end's contacts without the areas poured apart that count ends on
    // their pour only and that it reaches on no piece: their outline holds
    // the end, their copper does not.
    ItemSet onPouredCopper(ItemSet contacts, const geometry::Point& end) const;
    int halfWidth_;
    int layer_;
};

} // namespace marrowick::board
