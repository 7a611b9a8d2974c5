#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "librarybasics/controls/CLibNameClosedCombo.h"
#include "platform/bexhale/CMEDialog.h"

// The small dialog in which the user picks one enabled library file of a
// library class's list. The caller may preset the chosen library and reads
// it after OK: always the file's full name, whatever the combo shows.
class CADDLESTONE_API CChooseLibDlg : public CMEDialog {
    DECLARE_DYNAMIC(CChooseLibDlg)
public:
    CChooseLibDlg(CRuntimeClass* libraryClass, CWnd* parent = nullptr);
    ~CChooseLibDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CLibNameClosedCombo m_LibCombo;
    CString m_Library;
    CRuntimeClass* m_pLibraryClass;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};
