#pragma once

#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/CString.h"

class CImport;

// The create-design dialog of a netlist read into a new board: the name of
// the board to make. The reader is borrowed.
class CCreateAlienPcbNetlistDialog : public CImportDialog {
    DECLARE_DYNAMIC(CCreateAlienPcbNetlistDialog)
public:
    CCreateAlienPcbNetlistDialog(const CString& designName, UINT titleId, CImport* reader, CWnd* parent = nullptr)
        : CImportDialog(titleId, parent), m_designName(designName), m_reader(reader) {}

    const CString& GetDesignName() const { return m_designName; }
    void SetDesignName(const CString& name) { m_designName = name; }
    CImport* GetReader() const { return m_reader; }

private:
    CString m_designName;
    CImport* m_reader;
};
