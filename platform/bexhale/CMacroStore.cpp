/*
 * Defines the shared replay pointer, null until a replay sets it.
 */
#include "platform/bexhale/CMacroStore.h"

CMacroStore* CMacroStore::m_theReplayMacro = nullptr;
