#pragma once

#include "router/ui/SecondaryWindowIndex.h"

#include <string_view>
#include <vector>

namespace marrowick::ui {

// The help ids in use: those of the interaction states, which the board
// window registers as the interaction goes on, and one per secondary window.
// Each has a page in every language's help collection, registered under
// HELP_KEY_PREFIX and the id.
inline constexpr std::string_view HELP_KEY_PREFIX = "marrowick.";
// The page the contents open on.
inline constexpr std::string_view HELP_START_ID = "contents";

std::string_view secondaryWindowHelpId(SecondaryWindowIndex index);
std::vector<std::string_view> helpIdsInUse();

} // namespace marrowick::ui
