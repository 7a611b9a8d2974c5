#pragma once

// The macro recorder of the suite's dialogs. While a macro is being
// replayed, m_theReplayMacro points to it; controls then fill at once
// instead of in timed chunks, so that replayed choices find their items.
class CMacroStore {
public:
    static CMacroStore* m_theReplayMacro;
};
