/*
 * Turns a routing outcome into its constant's name as a view of a string literal, which stays
 * valid for the whole run.
 */
#include "router/routing/ConnectionOutcome.h"

namespace marrowick::routing {

std::string_view outcomeName(ConnectionOutcome outcome) {
    switch (outcome) {
    case ConnectionOutcome::NOTHING_TO_DO: return "NOTHING_TO_DO";
    case ConnectionOutcome::PATH_INSERTED: return "PATH_INSERTED";
    case ConnectionOutcome::NO_PATH_FOUND: return "NO_PATH_FOUND";
    case ConnectionOutcome::INSERT_FAILED: return "INSERT_FAILED";
    }
    // Reached only by a value outside the four constants.
    return "?";
}

} // namespace marrowick::routing
