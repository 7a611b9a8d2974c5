#pragma once

#include "router/board/NetClass.h"

#include <span>

namespace marrowick::interaction {

class BoardController;

// Gives the nets (numbers) the net class. Refused (false, nothing changed)
// while the controller is busy, since the routing worker reads the nets'
// classes, and without a board; numbers outside the net table are passed
// over.
bool assignNetClass(BoardController& controller, std::span<const int> nets, const board::NetClassPtr& netClass);

} // namespace marrowick::interaction
