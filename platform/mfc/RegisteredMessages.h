#pragma once

#include "platform/mfc/WinTypes.h"

// Window messages registered by name: one id per name (without regard to
// case) for the whole process, from 0xC000 up, so that libraries that never
// see each other's headers agree on a message. Any thread.
UINT RegisterWindowMessage(const char* name);
