#pragma once

namespace marrowick::routing {

// When the routing passes end on their own: a pass is stalled when it failed
// somewhere and neither routed nor ripped anything, or when its counters
// (ripped, failed, routed) were the same as those of the passes before it
// more than MAX_UNCHANGED_PASSES times in a row. The pass after a stalled
// pass is the last-chance pass; when that one stalls too, the run ends.
class StopRule {
public:
    static constexpr int MAX_UNCHANGED_PASSES = 20;

    enum class Verdict {
        GO_ON,       // the next pass is a normal one
        LAST_CHANCE, // stalled: the next pass is the last-chance pass
        END,         // the last-chance pass stalled too
    };

    Verdict afterPass(int ripped, int failed, int routed);

    // The next pass is the last-chance pass.
    bool lastChancePass() const { return lastChancePass_; }
    int unchangedPassCount() const { return unchangedPassCount_; }

private:
    int unchangedPassCount_ = 0;
    int lastRippedCount_ = 0;
    int lastFailedCount_ = 0;
    int lastRoutedCount_ = 0;
    bool lastChancePass_ = false;
};

} // namespace marrowick::routing
