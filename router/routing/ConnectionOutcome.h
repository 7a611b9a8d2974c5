#pragma once

#include <cstdint>
#include <string_view>

namespace marrowick::routing {

// The result of routing one connection; the order is fixed (ordinals 0..3).
enum class ConnectionOutcome : std::uint8_t { NOTHING_TO_DO, PATH_INSERTED, NO_PATH_FOUND, INSERT_FAILED };

// NOTHING_TO_DO and PATH_INSERTED count as success for the callers.
constexpr bool isSuccess(ConnectionOutcome outcome) {
    return outcome == ConnectionOutcome::NOTHING_TO_DO || outcome == ConnectionOutcome::PATH_INSERTED;
}

// The constant's name, for diagnostics and test output.
std::string_view outcomeName(ConnectionOutcome outcome);

} // namespace marrowick::routing
