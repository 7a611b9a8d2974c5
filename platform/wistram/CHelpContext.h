#pragma once

#include "platform/mfc/WinTypes.h"

#include <vector>

// The help topic of what the user is doing: a dialog pushes its topic when
// it opens and pops it when it closes, so that help shows the innermost
// open dialog's topic. User-interface thread only.
class CHelpContext {
public:
    static void Push(UINT context);
    // Takes the innermost topic off; nothing happens when none is pushed.
    static void Pop();
    // The innermost topic, 0 when none is pushed.
    static UINT Current();
    static int Depth();
    // Takes every pushed copy of the topic off, wherever it stands.
    static void Remove(UINT context);
};
