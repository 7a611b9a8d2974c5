#pragma once

#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/board/tests/BoardBuilder.h"

#include <memory>

namespace marrowick::bench {

// The default net class of a generated board: the half width on every
// layer and one through via type of the pad half size.
inline void useWidthAndThroughVia(board::testing::TestBoard& b, int halfWidth, int viaHalfSize) {
    board::RuleBook& rules = b->rules();
    rules.defaultNetClass()->setHalfWidthAllLayers(halfWidth);
    auto through =
        std::make_shared<board::ViaType>("through", b.padstack(viaHalfSize), 1, false, rules.sharedClearanceTable());
    rules.viaTypes().add(through);
    auto policy = std::make_shared<board::ViaPolicy>("vias");
    policy->append(through);
    rules.appendViaPolicy(policy);
    rules.defaultNetClass()->setViaPolicy(policy);
}

} // namespace marrowick::bench
