#include "router/ui/SecondaryWindowFactory.h"

#include "router/ui/SecondaryWindow.h"

namespace marrowick::ui {

SecondaryWindow* createSecondaryWindow(SecondaryWindowIndex index, BoardWindow& boardWindow) {
    switch (index) {
    // Each window built gets its case here.
    default:
        return new SecondaryWindow(boardWindow, index);
    }
}

} // namespace marrowick::ui
