/*
 * Presents the open connections of the board, both as a list and as a drawing. The computing is
 * left to counts_, which is told to recompute single nets, while this class adds the per-net
 * hiding, the net names and the marks. Listing and drawing read the air lines that counts_ holds
 * at that moment, so a net changed on the board has to be recomputed first.
 */
#include "router/interaction/RatsNest.h"

#include "router/board/BoardContainer.h"
#include "router/board/ComponentPin.h"
#include "router/board/Net.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"

#include <array>

namespace marrowick::interaction {

namespace {

geometry::RealPoint real(const geometry::IntegerPoint& p) { return geometry::RealPoint(p.x, p.y); }

} // namespace

// netHidden_ is sized from counts_, and members are initialized in the order of their declaration,
// so counts_ must be declared ahead of it. The mark size is the full width of the thinnest trace:
// a minimum half width of 50 gives 100.
RatsNest::RatsNest(const board::BoardContainer& board, board::Locale locale)
    : board_(board), counts_(board), netHidden_(static_cast<std::size_t>(counts_.netCount()), 0), locale_(locale),
      markSize_(2.0 * board.rules().minHalfWidth()) {}

void RatsNest::setNetHidden(bool hidden, int net) {
    // Net numbers start at 1 and slots at 0, so net 3 uses slot 2. Numbers outside the range are
    // ignored here and count as visible in isNetHidden.
    if (net >= 1 && net <= netCount()) netHidden_[static_cast<std::size_t>(net - 1)] = hidden;
}

bool RatsNest::isNetHidden(int net) const {
    return net >= 1 && net <= netCount() && netHidden_[static_cast<std::size_t>(net - 1)];
}

void RatsNest::recomputeNet(int net, const board::BoardContainer& board) { counts_.recomputeNet(net, board); }

void RatsNest::recomputeNetFromItems(int net, std::span<const board::BoardItemPtr> items,
                                     const board::BoardContainer& board) {
    counts_.recomputeNetFromItems(net, items, board);
}

bool RatsNest::updateLengthViolations(const board::BoardContainer& board) {
    return counts_.updateLengthViolations(board);
}

// Hidden nets are listed too, since hiding affects the drawing alone. The lines come in order of
// net number; sorting by name is left to the caller. A number without a net in the table keeps its
// lines, with an empty name.
std::vector<OpenConnectionLine> RatsNest::allAirLines() const {
    std::vector<OpenConnectionLine> lines;
    const board::NetTable& nets = board_.rules().netTable();
    for (int net = 1; net <= netCount(); ++net) {
        const routing::NetRatsNest* nest = counts_.netNest(net);
        const board::Net* n = nets.getNet(net);
        for (const routing::AirLine& line : nest->airLines())
            lines.emplace_back(net, n != nullptr ? n->name() : std::string(), line.fromItem, real(line.fromPoint),
                               line.toItem, real(line.toPoint), locale_);
    }
    return lines;
}

void RatsNest::draw(board::Graphics* graphics, const board::DrawingContext& context) const {
    const double intensity = context.getIncompleteFactor();
    // Written as a negated comparison so that a NaN intensity also draws nothing.
    if (graphics == nullptr || !(intensity > 0.0) || isHidden()) return;
    for (int net = 1; net <= netCount(); ++net)
        if (!isNetHidden(net)) drawNet(*counts_.netNest(net), graphics, context, intensity);
}

void RatsNest::drawNet(const routing::NetRatsNest& net, board::Graphics* graphics,
                       const board::DrawingContext& context, double intensity) const {
    const board::Colour colour = context.getAirLineColour();
    const double half = 0.5 * markSize_;
    for (const routing::AirLine& line : net.airLines()) {
        const std::array<geometry::RealPoint, 2> air = {real(line.fromPoint), real(line.toPoint)};
        context.drawLines(air, 0.0, colour, graphics, intensity);
        for (const geometry::RealPoint& p : air) {
            // Two diagonals form a cross at each end of the air line: with a mark size of 100 they
            // run from 50 below to 50 above the point in x and y.
            const std::array<geometry::RealPoint, 2> a = {geometry::RealPoint(p.x - half, p.y - half),
                                                          geometry::RealPoint(p.x + half, p.y + half)};
            const std::array<geometry::RealPoint, 2> b = {geometry::RealPoint(p.x - half, p.y + half),
                                                          geometry::RealPoint(p.x + half, p.y - half)};
            context.drawLines(a, 0.0, colour, graphics, intensity);
            context.drawLines(b, 0.0, colour, graphics, intensity);
        }
    }
    // Exactly zero means no violation; a value of either sign marks the pins. The test follows the
    // loop, so a net without air lines still gets its circles.
    if (net.lengthViolation() == 0.0) return;
    for (const board::ComponentPinPtr& pin : board_.pinsOfNet(net.net()))
        context.drawCircle(pin->getCentreApprox(), markSize_, 0.0, colour, graphics, intensity);
}

} // namespace marrowick::interaction
