#pragma once

#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/CString.h"

// The create-design dialog of a part library import: the name of the
// library design to make.
class CCreateAlienPartsDialog : public CImportDialog {
    DECLARE_DYNAMIC(CCreateAlienPartsDialog)
public:
    CCreateAlienPartsDialog(const CString& designName, UINT titleId, CWnd* parent = nullptr)
        : CImportDialog(titleId, parent), m_designName(designName) {}

    const CString& GetDesignName() const { return m_designName; }
    void SetDesignName(const CString& name) { m_designName = name; }

private:
    CString m_designName;
};
