#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "librarybasics/controls/CLibNameClosedCombo.h"
#include "librarybasics/controls/CPartLibItemListBox.h"
#include "platform/bexhale/CMEDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/stannard/CFormatEdit.h"

class CLibraryList;

// The dialog in which the user chooses a part of the part libraries to add
// as an associated part, with its quantity: narrowed by library and (for a
// buddy part, which has pins) by pin count, picked from the list or typed,
// with the part's description shown. Resizable; its size is kept under
// "AddAssocPart".
class CADDLESTONE_API CAddAssocPartDlg : public CMEResizeDialog {
    DECLARE_DYNAMIC(CAddAssocPartDlg)
public:
    CAddAssocPartDlg(const CString& partName = CString(), int quantity = 1, int pins = 0, CWnd* parent = nullptr);
    ~CAddAssocPartDlg() override;

    void SetAllowBuddy(bool allow) { m_allowBuddy = allow; }
    bool IsBuddy() const { return m_buddy; }
    const CString& GetPartName() const { return m_partName; }
    int GetQuantity() const { return m_quantity; }
    int GetPinCount() const { return m_pins; }
    const CString& GetChosenLibrary() const { return m_chosenLibrary; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    bool OnControlNotify(int id, UINT code) override;
    void OnDestroy() override;

    void FillPartNameCombo();
    void OnChangeLibraryName();
    void OnChangePart();
    void OnDoubleClick();
    void OnEditPart();
    void OnIsBuddy();
    void OnPins();

private:
    // The description of the part: from the library of the listed item
    // first, then from the files of the part library list in turn.
    CString ReadDescription(const CString& name, const CString& itemLibrary);

    bool m_allowBuddy = false;
    bool m_buddy = false;
    int m_quantity;
    CString m_partName;
    CEdit m_partEdit;
    CPartLibItemListBox m_partList;
    CLibNameClosedCombo m_libCombo;
    CFormatEdit m_pinEdit;
    CLibraryList* m_partLibraryList = nullptr;
    CString m_chosenLibrary;
    bool m_busy = false;
    int m_pins;
};
