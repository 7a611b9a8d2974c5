#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/bexhale/CMEDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/wistram/CListBoxEx.h"

struct CAttribute;
class CDesign;
class CDesignItem;

// The dialog in which the user edits the quantity of an associated part and
// sees the part's description and attributes; an attribute that holds a
// hyperlink opens in the browser. Opened without a part name, it names a
// new associated part.
class CADDLESTONE_API CEditAssocPartDlg : public CMEDialog {
    DECLARE_DYNAMIC(CEditAssocPartDlg)
public:
    // The attribute name flags the dialog reads.
    static constexpr int kHiddenAttribute = 0x1;
    static constexpr int kHyperlinkAttribute = 0x80;

    CEditAssocPartDlg(CDesign* design, const CString& partName, int quantity, int minimumQuantity, bool quantityEditable,
                      CWnd* parent = nullptr);
    ~CEditAssocPartDlg() override;

    const CString& GetPartName() const { return m_partName; }
    int GetQuantity() const { return m_quantity; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    bool PreTranslateMessage(UINT message, WPARAM wParam) override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    bool OnControlNotify(int id, UINT code) override;
    void OnDestroy() override;
    void OnEditPart();
    void OnExecAttribute();

private:
    CString FormatAttribString(const CAttribute* attribute) const;
    CString GetAttribName(const CString& line) const;
    CDesign* DesignInUse() const { return m_ownDesign ? m_ownDesign : m_design; }
    int NameFlags(const CString& name) const;
    // The listed item's attribute of the selected line, with its name's
    // flags; null when no line is selected or it names none.
    const CAttribute* SelectedAttribute(int& flags);
    void ListAttributes(bool sorted);
    // The address a hyperlink value opens: a web address as it is, a path
    // against the design's folder; empty when it cannot be opened.
    CString HyperlinkTarget(const CString& value) const;

    int m_minQuantity;
    int m_quantity;
    CString m_partName;
    CEdit m_partEdit;
    CEdit m_descriptionEdit;
    CListBoxEx m_attributeList;
    bool m_busy = false;
    CDesign* m_design;
    CDesign* m_ownDesign = nullptr;
    CDesignItem* m_listedItem = nullptr;
    bool m_quantityEditable;
};
