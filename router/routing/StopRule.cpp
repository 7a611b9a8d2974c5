/*
 * Compares each pass's counters with the last differing ones to tell whether routing has stalled.
 */
#include "router/routing/StopRule.h"

namespace marrowick::routing {

StopRule::Verdict StopRule::afterPass(int ripped, int failed, int routed) {
    if (ripped == lastRippedCount_ && failed == lastFailedCount_ && routed == lastRoutedCount_) {
        ++unchangedPassCount_;
    } else {
        unchangedPassCount_ = 0;
        lastRippedCount_ = ripped;
        lastFailedCount_ = failed;
        lastRoutedCount_ = routed;
    }
    // A first pass with new counters leaves the count at 0, so identical passes stall at the 22nd,
    // when it reaches 21.
    const bool stalled = (failed > 0 && routed == 0 && ripped == 0) || unchangedPassCount_ > MAX_UNCHANGED_PASSES;
    if (!stalled) {
        // Any pass that is not stalled earns a fresh last chance.
        lastChancePass_ = false;
        return Verdict::GO_ON;
    }
    if (lastChancePass_) return Verdict::END;
    lastChancePass_ = true;
    return Verdict::LAST_CHANCE;
}

} // namespace marrowick::routing
