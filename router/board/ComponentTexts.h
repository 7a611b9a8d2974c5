#pragma once

#include "router/board/output/Messages.h"

namespace marrowick::board {

// The words of components and their table.
const MessageSet& componentTexts();

} // namespace marrowick::board
