#pragma once

#include "router/ui/SecondaryWindowIndex.h"

namespace marrowick::ui {

class BoardWindow;
class SecondaryWindow;

// Makes the secondary window of that index for the board window (owned by
// it as its Qt parent). Windows not built yet are empty frames, so that the
// snapshot records and the menus keep their order.
SecondaryWindow* createSecondaryWindow(SecondaryWindowIndex index, BoardWindow& boardWindow);

} // namespace marrowick::ui
