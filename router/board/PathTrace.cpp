/*
 * Holds a trace as a shared centre line plus the data of Trace, and keeps the board in step when
 * that line changes. The chain is replaced as a whole and not edited, so copies can share it.
 * Changes on the board go through changePolyline, which saves the old state, updates the tree
 * entries, tells the observer and then normalises. The moves, turns and the side change swap the
 * chain and clear the caches without doing any of that. Drawing, output and checks read the chain
 * as it stands.
 */
#include "router/board/PathTrace.h"

#include "router/board/ConductorTexts.h"
#include "router/board/ItemFieldWriter.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/BoardContainer.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/LineBoundedShape.h"

#include <algorithm>
#include <numbers>
#include <string>

namespace marrowick::board {

namespace {

// Null becomes an empty chain, so the other methods can use polyline_ without a null test.
geometry::LineChainPtr usable(geometry::LineChainPtr polyline) {
    return polyline ? std::move(polyline) : geometry::LineChain::create(std::vector<geometry::Line>{});
}

void warnShortPolyline(const geometry::LineChain& polyline) {
    if (polyline.lineCount() < 3)
        geometry::Diagnostics::line("Trace: centre line of " + std::to_string(polyline.lineCount()) +
                                    " lines is too short for a segment");
}

// The same defining points: a shape built from equal lines is equal.
bool sameDefinition(const geometry::Line& a, const geometry::Line& b) { return a.a() == b.a() && a.b() == b.b(); }

} // namespace

PathTrace::PathTrace(geometry::LineChainPtr polyline, int layer, int halfWidth, std::span<const int> nets,
                     int clearanceClass, int id, int componentNo, LockLevel lockLevel, BoardContainer* board)
    : Trace(layer, halfWidth, nets, clearanceClass, id, componentNo, lockLevel, board),
      polyline_(usable(std::move(polyline))) {
    // Reads the member, because the parameter has already been moved from.
    warnShortPolyline(*polyline_);
}

// Both traces point at one chain. A later change to either swaps its own pointer and leaves the
// other's line alone.
PathTrace::PathTrace(const PathTrace& other, int id) : Trace(other, id), polyline_(other.polyline_) {
    warnShortPolyline(*polyline_);
}

std::shared_ptr<BoardItem> PathTrace::copy(int id) const {
    // The copying constructor is private and out of reach of std::make_shared, hence the plain
    // new.
    return std::shared_ptr<PathTrace>(new PathTrace(*this, id));
}

std::pair<int, int> PathTrace::unchangedShapes(const geometry::LineChain& oldPolyline,
                                               const geometry::LineChain& newPolyline) {
    const std::vector<geometry::Line>& a = oldPolyline.lines();
    const std::vector<geometry::Line>& b = newPolyline.lines();
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t front = 0;
    while (front < shorter && sameDefinition(a[front], b[front])) ++front;
    // The equal tail is counted only where it does not overlap the front.
    std::size_t back = 0;
    while (back < shorter - front && sameDefinition(a[a.size() - 1 - back], b[b.size() - 1 - back])) ++back;
    // A segment's shape depends on its line and both neighbours.
    const int keepFront = std::max(static_cast<int>(front) - 2, 0);
    const int keepBack = std::max(static_cast<int>(back) - 2, 0);
    return {keepFront, keepBack};
}

void PathTrace::changePolyline(geometry::LineChainPtr polyline) {
    polyline = usable(std::move(polyline));
    BoardContainer* board = getBoard();
    if (!isOnBoard() || !board) {
        polyline_ = std::move(polyline);
        return;
    }
    // Normalising below may take this trace off the board; the reference keeps the object alive
    // until the method returns.
    const BoardItemPtr self = sharedItem();
    board->onItemChanged(*this);
    // Has to come before the swap, or undo would store the new line as the old one.
    board->itemStore().saveForChange(*this);
    // When one line array is a prefix of the other the front run covers the
    // shorter one, and the new line is taken all the same.
    const auto [keepFront, keepBack] = unchangedShapes(*polyline_, *polyline);
    // Box and shape counts belong to the old line and cannot be had once polyline_ is replaced.
    const geometry::AxisBox before = boundingBox();
    polyline_ = std::move(polyline);
    clearConnectionCache();
    board->searchTrees().updateTraceEntries(*this, keepFront, keepBack, before);
    board->designContext().observer().notifyChanged(*this);
    // Normalising comes last because it looks for contacts on the board, where the tree must
    // already hold the new line. Afterwards the trace may be split, joined or gone, so callers
    // should ask isOnBoard() before going on.
    const std::optional<geometry::OctagonBox> area = board->changedRegionOf(getLayer());
    normalize(area ? &*area : nullptr);
}

geometry::ConvexPolygonShapePtr PathTrace::segmentShape(int index) const {
    if (index < 0 || index >= treeShapeCount()) {
        geometry::Diagnostics::line("Trace: segment " + std::to_string(index) + " outside 0.." +
                                    std::to_string(treeShapeCount() - 1));
        return nullptr;
    }
    const std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromPolyline(*polyline_, index + 1);
    if (!piece) return nullptr;
    return piece->toConvexShape();
}

geometry::AxisBox PathTrace::boundingBox() const {
    // An empty chain has no extent that the half width could be added to.
    if (polyline_->isEmpty()) return geometry::AxisBox::EMPTY;
    return polyline_->boundingBox().enlarged(getHalfWidth());
}

void PathTrace::moveBy(geometry::IntegerVector vector) {
    polyline_ = polyline_->translateBy(geometry::Vector(vector));
    clearCaches();
}

void PathTrace::rotate(int factor, geometry::IntegerPoint pole) {
    polyline_ = polyline_->turn90Degree(factor, geometry::Point(pole));
    clearCaches();
}

void PathTrace::rotateByAngle(double degrees, geometry::IntegerPoint pole) {
    polyline_ = polyline_->rotateApprox(degrees / 180.0 * std::numbers::pi, geometry::RealPoint(pole));
    clearCaches();
}

void PathTrace::changeSide(geometry::IntegerPoint pole) {
    polyline_ = polyline_->mirrorAtYAxis(geometry::Point(pole));
    // Layers are mirrored as well: of 4 layers, 0 becomes 3 and 1 becomes 2. Without a board the
    // layer count is unknown and the layer stays.
    if (BoardContainer* board = getBoard()) setLayer(board->layerCount() - getLayer() - 1);
    clearCaches();
}

// The tree chooses the form of the shapes, so one trace can be stored differently in trees of
// different kinds.
TreeShapes PathTrace::computeTreeShapes(const ItemSearchTree& tree) const { return tree.traceTreeShapes(*this); }

void PathTrace::drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                                const DrawingContext& context) const {
    const int layer = getLayer();
    // The test for a negative layer stands before the cast, which would turn it into a huge index.
    if (!graphics || intensity <= 0.0 || layer < 0 || static_cast<std::size_t>(layer) >= colours.size()) return;
    const double visibility = context.getLayerFactor(layer);
    if (visibility <= 0.0) return;
    context.drawLines(polyline_->floatCorners(), getHalfWidth(), colours[static_cast<std::size_t>(layer)], graphics,
                      intensity * visibility);
}

bool PathTrace::writeTo(ItemOutputStream& stream) const {
    stream.beginItem("PathTrace");
    writeCommonItemFields(stream, *this);
    stream.writeInt(getLayer());
    stream.writeInt(getHalfWidth());
    // The lines are written and not the corners, since the chain is defined by its lines.
    stream.writeLines(polyline_->lines());
    stream.endItem();
    return !stream.failed();
}

bool PathTrace::validate() const {
    bool valid = BoardItem::validate();
    // The count is tested first, as a chain with a single corner would be equal to itself at both
    // ends. The base check has run by now, so problems of both kinds are reported.
    if (cornerCount() >= 2 && firstCorner() == lastCorner()) {
        geometry::Diagnostics::line("Trace " + std::to_string(getId()) + ": first and last corner are equal");
        valid = false;
    }
    return valid;
}

void PathTrace::printInfo(InfoOutput& out, const Locale& locale) const {
    const MessageSet& texts = conductorTexts();
    out.appendBold(texts.text(locale, "trace"));
    out.append(Messages::join({" ", texts.text(locale, "from"), " "}));
    out.appendPoint(polyline_->floatCorner(0));
    out.append(Messages::join({" ", texts.text(locale, "to"), " "}));
    out.appendPoint(polyline_->floatCorner(cornerCount() - 1));
    out.append(Messages::join({" ", texts.text(locale, "on_layer"), " ", layerName(getLayer())}));
    out.appendSeparator();
    out.append(Messages::join({texts.text(locale, "width"), " "}));
    // The stored value is half the copper's width: 125 is shown as 250.
    out.appendLength(2.0 * getHalfWidth());
    out.appendSeparator();
    out.append(Messages::join({texts.text(locale, "length"), " "}));
    out.appendLength(length());
    printCommonInfo(out, locale);
    out.newLine();
}

} // namespace marrowick::board
