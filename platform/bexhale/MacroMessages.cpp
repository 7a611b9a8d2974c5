/*
 * Registers each message name once, on first use, and returns the cached id from then on.
 */
#include "platform/bexhale/MacroMessages.h"

#include "platform/mfc/RegisteredMessages.h"

UINT QorMacroItemGetValue() {
    static const UINT id = RegisterWindowMessage("QorMacroItemGetValue");
    return id;
}

UINT QorMacroItemSetValue() {
    static const UINT id = RegisterWindowMessage("QorMacroItemSetValue");
    return id;
}
