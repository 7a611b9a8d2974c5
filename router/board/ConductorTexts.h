#pragma once

#include "router/board/output/Messages.h"

namespace marrowick::board {

// The words of the information entries of traces, vias and pins.
const MessageSet& conductorTexts();

} // namespace marrowick::board
