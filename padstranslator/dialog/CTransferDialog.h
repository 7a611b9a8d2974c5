#pragma once

#include "padstranslator/dialog/CTransferChoices.h"
#include "platform/mfc/CDialog.h"

// The modal transfer dialog (template 129): the kind of item to convert,
// the source files and the output. Its fields are those of the choices; the
// batch loop reads them after OK.
class CTransferDialog : public CDialog {
public:
    enum : int {
        kTemplateId = 129,
        kComponentLibraries = 1000,
        kPcbSymbolLibraries = 1001,
        kScmSymbolLibraries = 1002,
        kPcbDesigns = 1003,
        kScmDesigns = 1004,
        kSourceLabel = 1005,
        kSourceText = 1006,
        kTargetLabel = 1007,
        kTargetText = 1008,
        kBrowseSource = 1009,
        kBrowseTarget = 1010,
        kProjects = 1011,
    };

    explicit CTransferDialog(CWnd* parent = nullptr);

    const CTransferChoices& Choices() const { return m_choices; }

    BOOL OnInitDialog() override;
    void UpdateLabels();
    void OnTypeChanged();
    void OnBrowseSource();
    void OnBrowseTarget();

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    bool OnControlNotify(int id, UINT code) override;

private:
    void EnableOk();
    CTransferChoices m_choices;
};
