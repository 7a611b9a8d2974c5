/*
 * Makes grid cell controls from the class records registered under their ids.
 */
#include "platform/grid/CGXControl.h"

IMPLEMENT_DYNAMIC(CGXComboBoxWnd, CComboBox)

void CGXControlRegistry::RegisterControl(UINT id, const CRuntimeClass* controlClass) { m_classes[id] = controlClass; }

std::unique_ptr<CGXControl> CGXControlRegistry::CreateControl(UINT id) const {
    auto it = m_classes.find(id);
    if (it == m_classes.end() || !it->second) return nullptr;
    CObject* object = it->second->CreateObject();
    if (!object) return nullptr;
    // A class record yields a CObject that need not be a cell control; the cast finds out, and a
    // wrong object is deleted here.
    auto* control = dynamic_cast<CGXControl*>(object);
    if (!control) {
        delete object;
        return nullptr;
    }
    return std::unique_ptr<CGXControl>(control);
}
