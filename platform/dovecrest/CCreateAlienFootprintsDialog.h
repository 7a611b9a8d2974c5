#pragma once

#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/CString.h"

struct CRuntimeClass;

// The create-design dialog of a footprint library import: the name of the
// library design to make and the file it comes from. A headless form; the
// Qt view (widgets/) shows and edits it.
class CCreateAlienFootprintsDialog : public CImportDialog {
    DECLARE_DYNAMIC(CCreateAlienFootprintsDialog)
public:
    CCreateAlienFootprintsDialog(const CString& designName, UINT titleId, const CString& path, CWnd* parent = nullptr)
        : CImportDialog(titleId, parent), m_designName(designName), m_path(path) {}

    const CString& GetDesignName() const { return m_designName; }
    void SetDesignName(const CString& name) { m_designName = name; }
    const CString& GetPath() const { return m_path; }
    // The reader class that asked for the dialog.
    const CRuntimeClass* GetImportClass() const { return m_importClass; }
    void SetImportClass(const CRuntimeClass* importClass) { m_importClass = importClass; }

private:
    CString m_designName;
    CString m_path;
    const CRuntimeClass* m_importClass = nullptr;
};
