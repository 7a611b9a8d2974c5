#pragma once

#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/CString.h"

#include <vector>

// The options dialog an importer shows before it brings data of a file into
// an open design (the framework's GetImportDialog); a headless form like
// every framework dialog.
class CImportDesignDataDialog : public CImportDialog {
    DECLARE_DYNAMIC(CImportDesignDataDialog)
public:
    explicit CImportDesignDataDialog(UINT titleId = 0, CWnd* parent = nullptr) : CImportDialog(titleId, parent) {}

    // A group of exclusive choices the dialog offers (radio buttons): its
    // title, the labels in order and the chosen index; none by default.
    virtual CString GetChoiceGroupTitle() const { return CString(); }
    virtual std::vector<CString> GetChoiceLabels() const { return {}; }
    virtual int GetChoice() const { return 0; }
    virtual void SetChoice(int /*index*/) {}
};
