#pragma once

#include "router/board/output/Messages.h"

namespace marrowick::interaction {

// The hints and messages of the editing states (manual routes, the step
// route, moves and copies, drags, pin exchanges), English and German.
const board::MessageSet& editingTexts();

} // namespace marrowick::interaction
