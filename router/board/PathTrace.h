#pragma once

#include "router/board/AngleRule.h"
#include "router/board/Trace.h"
#include "router/geometry/LineChain.h"

#include <utility>

namespace marrowick::board {

// A trace along a line chain: the centre line is replaced as a whole when
// the trace changes (changePolyline keeps item store, search trees and
// observer in step and updates only the tree entries of the changed
// segments). Path traces join with neighbours that continue them, split
// where items of their nets meet them, and reshape their ends at pins whose
// pads want traces to leave along their long axis.
class PathTrace final : public Trace {
public:
    // Deeper normalisations stop and count as failed.
    static constexpr int MAX_NORMALIZE_DEPTH = 50;

    // A polyline of fewer than 3 lines prints a warning; the trace is still
    // built with it.
    PathTrace(geometry::LineChainPtr polyline, int layer, int halfWidth, std::span<const int> nets,
              int clearanceClass, int id, int componentNo, LockLevel lockLevel, BoardContainer* board);

    const geometry::LineChainPtr& getPolyline() const { return polyline_; }
    int segmentCount() const { return polyline_->segmentCount(); }
    // Every segment axis-parallel; every segment a multiple of 45 degrees.
    bool isOrthogonal() const { return polyline_->isOrthogonal(); }
    bool isOctilinear() const { return polyline_->isOctilinear(); }

    // Replaces the centre line. On the board: saved for undo, the router
    // told, the tree entries of the changed segments replaced, the observer
    // told, and the trace normalised (within the open changed area of its
    // layer on a router board).
    void changePolyline(geometry::LineChainPtr polyline);
    // The shape counts kept unchanged at the front and at the back when the
    // line array old becomes new: a shape depends on its segment's line and
    // both neighbours.
    static std::pair<int, int> unchangedShapes(const geometry::LineChain& oldPolyline,
                                               const geometry::LineChain& newPolyline);

    // Splits at contacts and joins with neighbours until nothing changes;
    // false when that did not finish within MAX_NORMALIZE_DEPTH levels.
    bool normalize(const geometry::OctagonBox* area);
    // An end whose one contact is a pad that it touches off the centre (as
    // hand-routed ends lie) is led on to the centre: its last segment runs on
    // to the foot of the centre and a segment across reaches it, where that
    // keeps the clearance. Whether the trace changed.
    bool extendEndsToPadCentres();
    // An end that meets nothing of its nets (no exact contact, no pin) but
    // whose copper overlaps another trace of its nets, off that trace's centre
    // line: its last segment runs on to that line, where that keeps the
    // clearance, so that normalising joins the two there. Whether it changed.
    bool extendEndsOntoTraces();
    // One level of normalize; whether anything changed.
    bool normalizeStep(int depth, const geometry::OctagonBox* area);

    // Reshapes the end so that it leaves its pin along an allowed exit.
    bool smoothEndAtPin(AngleRule rule, bool atStart);
    // Joins the end with a single unlocked neighbour that comes from a
    // restricted pin, so that tightening can pull it into an allowed exit.
    bool joinPinNeighbour(bool atStart);

    // Joins trace with the only trace continuing it at its first (last)
    // corner: same layer, nets, half width and lock level. Copper areas there
    // are not counted when keepAreas is set.
    static bool combineAtStart(bool keepAreas, PathTrace& trace);
    static bool combineAtEnd(bool keepAreas, PathTrace& trace);
    // Replaces the trace by the two traces on both sides of cutLine at line
    // lineIndex; none when it is not on the board, the line chain does not
    // split in two, or the cut lies inside a pin off its centre.
    static std::optional<PathTracePair> splitAtLine(const geometry::Line& cutLine, int lineIndex, PathTrace& trace);
    // The cut point lies inside a pin of the trace's nets away from its
    // centre.
    static bool isSplitBlocked(const geometry::Line& cutLine, int lineIndex, const PathTrace& trace);

    // Trace
    geometry::Point firstCorner() const override { return polyline_->firstCorner(); }
    geometry::Point lastCorner() const override { return polyline_->lastCorner(); }
    int cornerCount() const override { return polyline_->cornerCount(); }
    double length() const override { return polyline_->lengthApprox(); }
    bool validatePinExit(bool atStart) const override;
    bool combine() override;
    bool tightenWith(TraceTightener& tightener) override;
    std::vector<PathTracePtr> splitAtContacts(const geometry::OctagonBox* area) override;
    std::optional<PathTracePair> splitAt(const geometry::IntegerPoint& point) override;
    geometry::ConvexPolygonShapePtr segmentShape(int index) const override;

    // BoardItem
    using BoardItem::treeShape;
    using BoardItem::treeShapeCount;
    std::shared_ptr<BoardItem> copy(int id) const override;
    geometry::AxisBox boundingBox() const override;
    void moveBy(geometry::IntegerVector vector) override;
    void rotate(int factor, geometry::IntegerPoint pole) override;
    void rotateByAngle(double degrees, geometry::IntegerPoint pole) override;
    void changeSide(geometry::IntegerPoint pole) override;
    int treeShapeCount() const override { return std::max(polyline_->lineCount() - 2, 0); }
    TreeShapes computeTreeShapes(const ItemSearchTree& tree) const override;
    void drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                         const DrawingContext& context) const override;
    bool writeTo(ItemOutputStream& stream) const override;
    bool validate() const override;
    void printInfo(InfoOutput& out, const Locale& locale) const override;

private:
    PathTrace(const PathTrace& other, int id);

    // normalizeStep with the depth flag of one normalize run.
    bool normalizeStep(int depth, const geometry::OctagonBox* area, bool& depthExceeded);
    // Joins at one end (first corner when atStart).
    static bool combineAt(bool atStart, bool keepAreas, PathTrace& trace);
    // The polyline led on to the centre of the pad at that end, or null.
    geometry::LineChainPtr extendedToPadCentre(bool atStart) const;
    // The polyline with that end run on to the centre line of a trace whose
    // copper holds it, or null.
    geometry::LineChainPtr extendedOntoTrace(bool atStart) const;
    // Changes the polyline to what the extension gives at either end.
    bool extendEnds(geometry::LineChainPtr (PathTrace::*extension)(bool) const);
    // A lead-on of an end: lines run in the turned direction (the end last);
    // the last segment of the old polyline now reaches `reached`. The chain,
    // turned back, when the segment does not turn back behind its start
    // corner and the last changedSegments segments keep their clearance;
    // else null.
    geometry::LineChainPtr ledOn(bool atStart, std::vector<geometry::Line> lines, const geometry::Point& reached,
                                 int changedSegments) const;
    // Replaces the centre line after a join: the partial tree update when no
    // line was dropped, else a full re-insertion.
    void replaceJoinedPolyline(geometry::LineChainPtr polyline, bool linesDropped);
    // One look along the trace for an item of its nets met in the middle of
    // a segment: parts holds the trace's two parts when it split there, and
    // the other trace it crossed (or that trace's parts) goes to touched.
    // False when the trace went instead (redundant over a copper area).
    bool splitAtFirstContact(const geometry::OctagonBox* area, std::optional<PathTracePair>& parts,
                             std::vector<BoardItemPtr>& touched);

    geometry::LineChainPtr polyline_;
};

} // namespace marrowick::board
