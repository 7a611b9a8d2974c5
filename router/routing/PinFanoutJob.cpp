/*
 * Groups the board's surface pins by component and routes them out one by one, in repeated passes
 * over a fixed order. Building the job does the grouping and sorting once, and every pass walks
 * that same list again, so pins are not collected anew between passes. run drives the passes,
 * while runPass hands each pin to BoardRouting with a time budget and rip-up cost taken from the
 * pass number. The count of routed pins that runPass returns decides whether another pass follows.
 */
#include "router/routing/PinFanoutJob.h"

#include "router/routing/BoardRouting.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "router/board/ComponentPin.h"
#include "router/board/RouterBoard.h"
#include "router/board/output/BoardStatusBar.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/TimeBudget.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace marrowick::routing {

// Serves as a std::sort order, so it must stay a strict ordering. The index settles ties such as
// two pins mirrored about the centre.
bool FanoutPinEntry::before(const FanoutPinEntry& a, const FanoutPinEntry& b) {
    if (a.centreDistance != b.centreDistance) return a.centreDistance < b.centreDistance;
    return a.pin->getPinIndex() < b.pin->getPinIndex();
}

FanoutComponentEntry::FanoutComponentEntry(int componentNo,
                                           std::span<const std::shared_ptr<board::ComponentPin>> surfacePins)
    : componentNo(componentNo) {
    double sumX = 0.0;
    double sumY = 0.0;
    // Distances need the finished centre, so this loop only collects and sums; the 0.0 is
    // overwritten below. Pins at (0,0), (10,0) and (20,0) give the centre (10,0) and the distances
    // 10, 0 and 10: the middle pin goes first, then the outer pin with the lower index.
    for (const auto& pin : surfacePins) {
        if (pin->getComponentNo() != componentNo) continue;
        const geometry::RealPoint c = pin->getCentreApprox();
        sumX += c.x;
        sumY += c.y;
        pins.push_back(FanoutPinEntry{pin, 0.0});
    }
    // Keeps the division below from dividing by zero; pinCentre stays at its default, and the
    // job's constructor drops such an entry.
    if (pins.empty()) return;
    const double n = static_cast<double>(pins.size());
    pinCentre = geometry::RealPoint(sumX / n, sumY / n);
    for (FanoutPinEntry& entry : pins) entry.centreDistance = entry.pin->getCentreApprox().distance(pinCentre);
    std::sort(pins.begin(), pins.end(), FanoutPinEntry::before);
}

bool FanoutComponentEntry::before(const FanoutComponentEntry& a, const FanoutComponentEntry& b) {
    if (a.pinCount() != b.pinCount()) return a.pinCount() > b.pinCount();
    return a.componentNo < b.componentNo;
}

PinFanoutJob::PinFanoutJob(RoutingHost& host, const JobSettings& settings)
    : host_(&host), settings_(&settings), board_(&host.board()) {
    const std::vector<board::ComponentPinPtr> surfacePins = board_->surfacePins();
    const int count = board_->components().count();
    for (int componentNo = 1; componentNo <= count; ++componentNo) {
        FanoutComponentEntry entry(componentNo, surfacePins);
        if (entry.pinCount() > 0) components_.push_back(std::move(entry));
    }
    std::sort(components_.begin(), components_.end(), FanoutComponentEntry::before);
}

void PinFanoutJob::run(RoutingHost& host, const JobSettings& settings) {
    PinFanoutJob job(host, settings);
    const int passCount = settings.fanoutPasses;
    for (int p = 0; p < passCount; ++p) {
        const int routed = job.runPass(p, passCount);
        // Both checks come before the export, so a pass that routed nothing or ended in a stop
        // request writes no result.
        if (routed == 0) break;
        if (host.isStopRequested()) break;
        if (settings.writeResultAfterPass) host.exportPassResult();
    }
}

int PinFanoutJob::passTimeLimitMs(int passNumber) {
    // Multiplied in 64 bits and then capped, because the product outgrows an int at high pass
    // numbers. Pass 2 gives 10000 * 3 = 30000 ms.
    const std::int64_t ms = static_cast<std::int64_t>(PASS_TIME_LIMIT_MS) * (passNumber + 1);
    return static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<int>::max()));
}

int PinFanoutJob::passRipupCost(int startRipupCost, int passNumber) {
    return RoutingPassJob::ripupCostForPass(startRipupCost, passNumber + 1);
}

int PinFanoutJob::runPass(int passNumber, int passCount) {
    ++passesRun_;
    int remaining = static_cast<int>(components_.size());
    const int ripupCost = passRipupCost(settings_->startRipupCost, passNumber);
    const int timeLimitMs = passTimeLimitMs(passNumber);
    int routed = 0;
    int notFound = 0;
    int failed = 0;
    for (const FanoutComponentEntry& component : components_) {
        host_->statusBar().showFanoutProgress(passNumber + 1, remaining);
        for (const FanoutPinEntry& entry : component.pins) {
            ConnectionOutcome outcome = ConnectionOutcome::NOTHING_TO_DO;
            {
                // One pin is one step: painters wait for its end.
                const auto lock = board_->writeLock();
                board_->openChangedArea();
                outcome = BoardRouting::fanoutPin(*board_, *entry.pin, host_->routeSettings(), ripupCost,
                                                  host_->stopHandle(), geometry::TimeBudget(timeLimitMs, board_->clock()),
                                                  host_->tighteningParameter());
            }
            switch (outcome) {
            case ConnectionOutcome::PATH_INSERTED: ++routed; break;
            case ConnectionOutcome::NO_PATH_FOUND: ++notFound; break;
            case ConnectionOutcome::INSERT_FAILED: ++failed; break;
            case ConnectionOutcome::NOTHING_TO_DO: break;
            }
            if (outcome != ConnectionOutcome::NO_PATH_FOUND) host_->repaint();
            // Tested after each pin, with the lock already released. Returning here skips the
            // diagnostics line and the progress report and hands back the pins routed so far.
            if (host_->isStopRequested()) return routed;
        }
        --remaining;
    }
    if (board_->getTestLevel() != board::DiagnosticsLevel::QUIET)
        geometry::Diagnostics::line("fanout pass " + std::to_string(passNumber + 1) + ": " + std::to_string(routed) +
                                    " routed, " + std::to_string(notFound) + " not found, " +
                                    std::to_string(failed) + " failed");
    // Pins with nothing to do are in none of the three counters, so the total can be lower than
    // the number of pins visited.
    host_->reportRoutingProgress(0, passNumber + 1, passCount, routed, routed + notFound + failed, 0, failed);
    return routed;
}

} // namespace marrowick::routing
