#pragma once

#include "platform/bexhale/CMEDialog.h"
#include "platform/mfc/CString.h"

#include <functional>

// Tells how many component positions differ in a STEP file ("STEP
// Positional Changes", 24902). "Apply Changes" (IDOK) and "Cancel" end it;
// "View Report" writes and shows a fresh report each time and leaves the
// dialog open.
class CPositionalChangesDialog : public CMEDialog {
    DECLARE_DYNAMIC(CPositionalChangesDialog)
public:
    enum ControlId { kMessage = 1030, kViewReport = 1032 };

    CPositionalChangesDialog(int changeCount, std::function<void()> viewReport, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    const CString& GetMessageText() const { return m_message; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    bool OnControlNotify(int id, UINT code) override;
    void OnDestroy() override;

private:
    int m_count;
    std::function<void()> m_viewReport;
    CString m_message;
};
