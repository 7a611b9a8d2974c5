#pragma once

#include "router/board/output/Messages.h"

namespace marrowick::board {

// The words of board items, breaches and their information entries.
const MessageSet& itemTexts();

} // namespace marrowick::board
