#pragma once

#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/CString.h"

struct CRuntimeClass;

// The create-design dialog of a layered design read from another program's
// file: the design's name, the file it comes from, its technology file and
// whether the reader's layers go through a layer mapping. A headless form.
class CCreateAlienLayeredDialog : public CImportDialog {
    DECLARE_DYNAMIC(CCreateAlienLayeredDialog)
public:
    CCreateAlienLayeredDialog(const CString& designName, UINT titleId, const CString& path, CWnd* parent = nullptr)
        : CImportDialog(titleId, parent), m_designName(designName), m_path(path) {}

    const CString& GetDesignName() const { return m_designName; }
    void SetDesignName(const CString& name) { m_designName = name; }
    const CString& GetPath() const { return m_path; }
    const CString& GetTechnologyFile() const { return m_technologyFile; }
    void SetTechnologyFile(const CString& file) { m_technologyFile = file; }
    bool GetUseLayerMapping() const { return m_useLayerMapping; }
    void SetUseLayerMapping(bool use) { m_useLayerMapping = use; }
    // The reader class that asked for the dialog.
    const CRuntimeClass* GetImportClass() const { return m_importClass; }
    void SetImportClass(const CRuntimeClass* importClass) { m_importClass = importClass; }

private:
    CString m_designName;
    CString m_path;
    CString m_technologyFile;
    bool m_useLayerMapping = false;
    const CRuntimeClass* m_importClass = nullptr;
};

// The same for a PCB design.
class CCreateAlienPcbDialog : public CCreateAlienLayeredDialog {
    DECLARE_DYNAMIC(CCreateAlienPcbDialog)
public:
    using CCreateAlienLayeredDialog::CCreateAlienLayeredDialog;
};
