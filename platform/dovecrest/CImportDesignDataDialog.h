#pragma once

#include "platform/dovecrest/CImportDialog.h"

// The options dialog an importer shows before it brings data of a file into
// an open design (the framework's GetImportDialog); a headless form like
// every framework dialog.
class CImportDesignDataDialog : public CImportDialog {
    DECLARE_DYNAMIC(CImportDesignDataDialog)
public:
    explicit CImportDesignDataDialog(UINT titleId = 0, CWnd* parent = nullptr) : CImportDialog(titleId, parent) {}
};
