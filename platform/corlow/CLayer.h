#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"

// A layer of a board design (copper, silk screen, ...) or of a schematic's
// drawing. Owned by its design (CDesign::NewLayer).
class CLayer : public CDesignItem {
public:
    explicit CLayer(const CString& name) : m_name(name) {}
    const CString& GetName() const { return m_name; }

private:
    CString m_name;
};
