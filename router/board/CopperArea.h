#pragma once

#include "router/board/KeepoutArea.h"
#include "router/board/PlaneFill.h"

#include <memory>
#include <optional>
#include <vector>

namespace marrowick::board {

// A copper region of a net on one layer: a plane or a fill. It connects the
// items of its net that touch it; whether it keeps traces and vias of other
// nets away is its obstacle flag.
class CopperArea final : public KeepoutArea {
public:
    using KeepoutArea::treeShape;
    using KeepoutArea::treeShapeCount;

    CopperArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
               bool sideChanged, std::span<const int> nets, int clearanceClass, int id, int componentNo,
               std::string name, bool isObstacle, LockLevel lockLevel, BoardContainer* board);

    bool isObstacle() const { return isObstacle_; }
    // Stores the flag; the caller re-enters the search trees.
    void setIsObstacle(bool flag) { isObstacle_ = flag; }
    // A plane of the design's structure rather than copper among its wires:
    // the design file is written with it where it was read from.
    bool isPlane() const { return isPlane_; }
    void setIsPlane(bool flag) { isPlane_ = flag; }

    ItemType type() const override { return ItemType::COPPER_AREA; }
    std::shared_ptr<BoardItem> copy(int id) const override;
    bool isTraceObstacleForNet(int net) const override { return isObstacle_ && !containsNet(net); }
    // Traces of its nets pass; another net only when the area blocks nothing.
    bool isPassableForNet(int net) const override { return containsNet(net) || !isObstacle_; }
    // The items of its nets that touch it on its layer, as they count the
    // area among their own contacts: trace ends in the area, pins and vias
    // whose centre or pad lies in it, and overlapping areas.
    ItemSet normalContacts() const override;
    // Two areas of one layer share copper.
    bool overlapsArea(const CopperArea& other) const;

    // On (the default), the area joins items as the host pours it: pieces
    // of copper apart from each other where foreign items cut it (see
    // PlaneFill). Off, the whole outline is one piece.
    bool isPouredApart() const { return pouredApart_; }
    void setPouredApart(bool flag) { pouredApart_ = flag; }
    // On, the pour loses the necks narrower than the host's minimum copper
    // width, as the host pours it: the routing passes turn it on for the
    // whole run (RoutingPassJob::run). Off (the default), a neck of any
    // width joins.
    bool dropsNarrowNecks() const { return dropsNarrowNecks_; }
    void setDropsNarrowNecks(bool flag) { dropsNarrowNecks_ = flag; }
    // On, a trace end in the outline that no piece of the pour reaches (a
    // pad the pour leaves out) is no contact of the area where the tidy-up
    // looks for loops (Trace::closesLoop), so a trace that joins such a pad
    // to the pour stays. Off (the default), the whole outline counts and
    // such a trace goes as a loop through the plane. Only the closing plane
    // passes turn it on (RoutingPassJob::closePlanes). On in the routing
    // passes too, the plane nets' traces kept there stood where signal nets
    // wanted to go and were ripped up and laid again over and over
    // (StickHub, 10 passes, 45/90/any: 11/17/6 open against 5/14/6; at 45
    // degrees 59 rip-ups of plane traces by signal nets against 36).
    bool endsOnPourOnly() const { return endsOnPourOnly_; }
    void setEndsOnPourOnly(bool flag) { endsOnPourOnly_ = flag; }
    // The pieces an item of the net touches, ascending; none for an item
    // the pour leaves out.
    std::vector<int> piecesTouching(const BoardItem& item) const;
    // The pieces a trace end of the half width at the point touches.
    std::vector<int> piecesAtTraceEnd(const geometry::Point& point, int halfWidth) const;
    int pieceCount() const;
    // A point of the region on copper of one of the pieces (all when none
    // are given); see PlaneFill::pointOnPieces. Only for an area poured apart.
    std::optional<geometry::RealPoint> pointOnPieces(const geometry::Shape& region,
                                                     const std::vector<int>& pieces) const {
        return fill_->pointOnPieces(*this, region, pieces);
    }
    // Poured apart to nothing (foreign items cover it all): no copper, so
    // nothing to join it to, as the host has no fill there either.
    bool poursNothing() const { return pouredApart_ && pieceCount() == 0; }
    // The pour as it stands, and an equal area on a board copy taking it
    // over (PlaneFill).
    PlaneFill::Poured poured() const { return fill_->poured(*this); }
    void adoptPoured(const PlaneFill::Poured& poured) {
        dropsNarrowNecks_ = poured.dropsNarrowNecks;
        endsOnPourOnly_ = poured.endsOnPourOnly;
        fill_->adopt(*this, poured);
    }
    // The contacts that touch one of the pieces.
    ItemSet contactsInPieces(const std::vector<int>& pieces) const;
    // A contact and the pieces of the pour it touches (none for an area,
    // which counts on every piece).
    struct PieceContact {
        BoardItemPtr item;
        std::vector<int> pieces;
    };
    // Every contact of an area poured apart, with its pieces: a walk that
    // enters the area again at other pieces finds them once.
    std::vector<PieceContact> pieceContacts() const;
    // Of such contacts, those on one of the pieces (sorted).
    static ItemSet contactsInPieces(const std::vector<PieceContact>& contacts, const std::vector<int>& pieces);
    ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const override;
    double drawIntensity(const DrawingContext& context) const override;
    bool writeTo(ItemOutputStream& stream) const override;
    void printInfo(InfoOutput& out, const Locale& locale) const override;

protected:
    std::string_view className() const override { return "CopperArea"; }
    std::string_view titleKey() const override { return "copper_area"; }

private:
    CopperArea(const CopperArea& other, int id)
        : KeepoutArea(other, id), isObstacle_(other.isObstacle_), isPlane_(other.isPlane_),
          pouredApart_(other.pouredApart_), dropsNarrowNecks_(other.dropsNarrowNecks_),
          endsOnPourOnly_(other.endsOnPourOnly_) {}

    bool isObstacle_;
    bool isPlane_ = false;
    bool pouredApart_ = true;
    bool dropsNarrowNecks_ = false;
    bool endsOnPourOnly_ = false;
    // Shared by nothing: a copy pours its own.
    mutable std::shared_ptr<PlaneFill> fill_ = std::make_shared<PlaneFill>();
};

// Whether the item is a copper area poured apart to nothing.
inline bool isPouredToNothing(const BoardItem& item) {
    return item.isCopperArea() && static_cast<const CopperArea&>(item).poursNothing();
}

} // namespace marrowick::board
