#pragma once

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CObject.h"

#include <map>
#include <memory>

// Our stand-in for the grid kit's cell controls: a cell control is the
// control side of a grid cell (the grid asks it to reset and tells it by
// id); a cell that drops a list down has a combo box window as well.

// The id of the grid kit's drop-down list cell.
inline constexpr UINT GX_IDS_CTRL_CBS_DROPDOWNLIST = 52000;

class CGXControl {
public:
    virtual ~CGXControl() = default;
    // The cell's content is cleared before it is filled anew.
    virtual void Reset() {}
    // The id under which grids register the control.
    virtual UINT GetOGid() const { return 0; }
    // The class record of the object the control belongs to.
    virtual CRuntimeClass* GetControlRuntimeClass() const { return nullptr; }
    // The combo box window of a drop-down cell; null for other cells.
    virtual CComboBox* GetComboWindow() { return nullptr; }
    // The generic fill of a drop-down cell with the cell's current text.
    virtual void Fill(void* data, const CString& text) {}
};

// A cell that shows its text as it is.
class CGXStatic : public CGXControl {};

// The combo box window of a drop-down cell.
class CGXComboBoxWnd : public CComboBox {
    DECLARE_DYNAMIC(CGXComboBoxWnd)
};

// The cell controls a grid knows, by id: each registration is the class of
// a control object that derives from CGXControl (created through its class
// record, which must be creatable). User-interface thread only.
class CGXControlRegistry {
public:
    // A later registration of an id replaces an earlier one.
    void RegisterControl(UINT id, const CRuntimeClass* controlClass);
    bool IsRegistered(UINT id) const { return m_classes.count(id) != 0; }
    // A new control of the id; null when the id is not registered or its
    // class makes no cell control.
    std::unique_ptr<CGXControl> CreateControl(UINT id) const;

private:
    std::map<UINT, const CRuntimeClass*> m_classes;
};
