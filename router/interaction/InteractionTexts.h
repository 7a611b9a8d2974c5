#pragma once

#include "router/board/output/Messages.h"

namespace marrowick::interaction {

// The user-visible texts of interaction control, English and German.
// The status bar's labels and count texts.
const board::MessageSet& statusBarTexts();
// The board controller's messages (modes, undo and redo, counts).
const board::MessageSet& controllerTexts();
// The hints and messages of the interaction states.
const board::MessageSet& stateTexts();

} // namespace marrowick::interaction
