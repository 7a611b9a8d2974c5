#pragma once

#include "router/routing/JobSettings.h"
#include "router/geometry/RealPoint.h"

#include <memory>
#include <span>
#include <vector>

namespace marrowick::board {
class ComponentPin;
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::routing {

class RoutingHost;

// A surface pin to fan out, and how far it lies from its component's pin
// centre.
struct FanoutPinEntry {
    std::shared_ptr<board::ComponentPin> pin;
    double centreDistance = 0.0;

    // Nearest the centre first; equal distances by ascending pin index.
    static bool before(const FanoutPinEntry& a, const FanoutPinEntry& b);
};

// A component with surface pins, its pins in fanout order.
struct FanoutComponentEntry {
    int componentNo = 0;
    std::vector<FanoutPinEntry> pins;
    geometry::RealPoint pinCentre;

    // The component's pins among the given ones (none gives an entry without
    // pins).
    FanoutComponentEntry(int componentNo, std::span<const std::shared_ptr<board::ComponentPin>> surfacePins);
    int pinCount() const { return static_cast<int>(pins.size()); }

    // The most pins first; equal counts by ascending component number.
    static bool before(const FanoutComponentEntry& a, const FanoutComponentEntry& b);
};

// Before the first routing pass: routes every component's surface pins out
// to a via site, the components with the most such pins first, in passes
// with growing time limits and rip-up costs until a pass routes no pin.
// Each pin holds the board's write lock while it is fanned out.
class PinFanoutJob {
public:
    // Time per pin in pass 0; pass p allows p + 1 times as much.
    static constexpr int PASS_TIME_LIMIT_MS = 10000;

    // host and settings must outlive the job.
    PinFanoutJob(RoutingHost& host, const JobSettings& settings);

    // A job's passes, up to the settings' fanout pass count.
    static void run(RoutingHost& host, const JobSettings& settings);

    // Time per pin and rip-up cost in pass p (from 0): p + 1 times those of
    // the first pass.
    static int passTimeLimitMs(int passNumber);
    static int passRipupCost(int startRipupCost, int passNumber);

    // Pass p (from 0); the number of pins routed.
    int runPass(int passNumber, int passCount);

    const std::vector<FanoutComponentEntry>& components() const { return components_; }
    // Passes run so far.
    int passesRun() const { return passesRun_; }

private:
    RoutingHost* host_;
    const JobSettings* settings_;
    board::RouterBoard* board_;
    std::vector<FanoutComponentEntry> components_;
    int passesRun_ = 0;
};

} // namespace marrowick::routing
