#pragma once

#include "platform/mfc/CString.h"

class CComponent;
class CDesign;
class CSymbolInstance;

// Replaces what placed items are drawn with: another symbol for one
// instance, or the symbols of a component again after its part changed.
// Works on one design, on the calling thread.
class CReplace {
public:
    explicit CReplace(CDesign* design) : m_design(design) {}

    // The instance drawn with the design's symbol of that name from now on;
    // a placed instance gets its pads again from it. Null (nothing changed)
    // when the design has no such symbol. keepAttributes is the host's.
    CSymbolInstance* ReplaceSymbol(CSymbolInstance* instance, const CString& symbolName, bool keepAttributes);
    // The component's placed instances get their pads again from their
    // symbols as they are now. False for a null component.
    bool ReloadComponent(CComponent* component);

private:
    CDesign* m_design;
};
