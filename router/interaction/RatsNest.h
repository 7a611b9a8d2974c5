#pragma once

#include "router/board/ItemCollections.h"
#include "router/board/output/Locale.h"
#include "router/interaction/OpenConnectionLine.h"
#include "router/routing/RatsNest.h"

#include <atomic>
#include <span>
#include <vector>

namespace marrowick::board {
class BoardContainer;
class DrawingContext;
class Graphics;
} // namespace marrowick::board

namespace marrowick::interaction {

// The open connections of a board as the board window shows them: the
// engine's counting rats nest (air lines along a minimum spanning tree per
// net, length checks) with what the view adds: the whole rats nest or
// single nets hidden, drawing, and the open connections as records of the
// object information window.
//
// Threads: built and changed on the event thread; the worker thread may ask
// the controller for a new one. Drawing reads it on the event thread.
class RatsNest {
public:
    RatsNest(const board::BoardContainer& board, board::Locale locale);

    // The nets that are not hidden, each air line as a thin line with a
    // cross at both ends; pins of nets that are too long or too short get a
    // mark. Nothing while the air-line visibility factor is 0 or less.
    void draw(board::Graphics* graphics, const board::DrawingContext& context) const;
    // Every net's open connections, in net order.
    std::vector<OpenConnectionLine> allAirLines() const;
    // 0 outside 1 .. net count.
    double lengthViolationOf(int net) const { return counts_.lengthViolationOf(net); }
    int openConnectionCount() const { return counts_.incompleteCount(); }
    // 0 outside 1 .. net count.
    int openConnectionCountOf(int net) const { return counts_.incompleteCountOf(net); }
    int lengthViolationCount() const { return counts_.lengthViolationCount(); }
    int netCount() const { return counts_.netCount(); }

    void hide() { hidden_.store(true); }
    void show() { hidden_.store(false); }
    bool isHidden() const { return hidden_.load(); }
    // Nothing outside 1 .. net count.
    void setNetHidden(bool hidden, int net);
    bool isNetHidden(int net) const;

    // Nothing outside 1 .. net count.
    void recomputeNet(int net, const board::BoardContainer& board);
    void recomputeNetFromItems(int net, std::span<const board::BoardItemPtr> items,
                               const board::BoardContainer& board);
    // True when a net's length violation moved by more than 0.1.
    bool updateLengthViolations(const board::BoardContainer& board);

    const routing::RatsNest& counts() const { return counts_; }

private:
    void drawNet(const routing::NetRatsNest& net, board::Graphics* graphics, const board::DrawingContext& context,
                 double intensity) const;

    const board::BoardContainer& board_;
    routing::RatsNest counts_;
    std::vector<char> netHidden_; // entry k: net k + 1
    board::Locale locale_;
    std::atomic<bool> hidden_{false};
    double markSize_;
};

} // namespace marrowick::interaction
