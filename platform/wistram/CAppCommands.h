#pragma once

#include "platform/mfc/CString.h"

// The names of the host's commands, which the host registers at start-up.
class CAppCommands {
public:
    // The command's name; empty for an unknown command.
    static CString GetName(UINT command);
    static void SetName(UINT command, const CString& name);
};
