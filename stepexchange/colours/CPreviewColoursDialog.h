#pragma once

#include "stepexchange/colours/CPreviewColours.h"
#include "platform/bexhale/CMEDialog.h"
#include "platform/kestlow/CNamedColourCombo.h"

// The dialog "STEP Preview Colours" (24903): the six colours of the 3D
// preview and the shaded display. OK stores what changed (nothing when
// nothing did); Cancel stores nothing. Callers reload a colour set after
// OK.
class CPreviewColoursDialog : public CMEDialog {
    DECLARE_DYNAMIC(CPreviewColoursDialog)
public:
    enum ControlId {
        kSolid = 1022,
        kBoard = 1023,
        kCopper = 1024,
        kComponents = 1025,
        kNonElectrical = 1026,
        kHoles = 1027,
        kBackground = 1029,
    };

    explicit CPreviewColoursDialog(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const CPreviewColours& GetColours() const { return m_colours; }
    bool HasChanged() const { return m_changed; }
    CNamedColourCombo& Combo(int id);

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnDestroy() override;

private:
    CNamedColourCombo m_board, m_copper, m_components, m_holes, m_nonElectrical, m_background;
    CPreviewColours m_colours;
    BOOL m_solid = FALSE;
    bool m_changed = false;
};
