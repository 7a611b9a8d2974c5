/*
 * Lets the user choose the preview colours and the solid flag, working on the dialog's own colour
 * set. Opening attaches the combos and fills them from the set; OK reads them back, notes whether
 * anything differs and only then saves. One table of control and colour pairs drives attaching,
 * filling and reading, so the three steps cover the same combos.
 */
#include "stepexchange/colours/CPreviewColoursDialog.h"

#include "stepexchange/TovebrandStrings.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/RegisteredMessages.h"
#include "platform/wistram/CHelpContext.h"

IMPLEMENT_DYNAMIC(CPreviewColoursDialog, CMEDialog)

namespace {

using ColourKind = DialogItemKind;
using PCD = CPreviewColoursDialog;

// Sizes are in dialog units. The rows are 16 apart, and a combo's height of 120 includes its
// opened list, so it may exceed the row. Cancel ends at 200 + 50 = 250 and 117 + 14 = 131, which
// leaves a margin of 7 on both sides. The ids 1 and 2 are the standard OK and Cancel.
const DialogTemplate kPreviewColoursTemplate{
    IDD_PREVIEW_COLOURS, "STEP Preview Colours", 257, 138, "MS Shell Dlg", 8, false,
    {
        {-1, ColourKind::kLabel, "Board:", 0, 7, 9, 60, 8},
        {PCD::kBoard, ColourKind::kComboBox, "", 0, 70, 7, 90, 120},
        {-1, ColourKind::kLabel, "Board (substrate)", 0, 165, 9, 85, 8},
        {-1, ColourKind::kLabel, "Copper:", 0, 7, 25, 60, 8},
        {PCD::kCopper, ColourKind::kComboBox, "", 0, 70, 23, 90, 120},
        {-1, ColourKind::kLabel, "Electrical layers", 0, 165, 25, 85, 8},
        {-1, ColourKind::kLabel, "Components:", 0, 7, 41, 60, 8},
        {PCD::kComponents, ColourKind::kComboBox, "", 0, 70, 39, 90, 120},
        {-1, ColourKind::kLabel, "Default components", 0, 165, 41, 85, 8},
        {-1, ColourKind::kLabel, "Holes:", 0, 7, 57, 60, 8},
        {PCD::kHoles, ColourKind::kComboBox, "", 0, 70, 55, 90, 120},
        {-1, ColourKind::kLabel, "Drill Holes", 0, 165, 57, 85, 8},
        {-1, ColourKind::kLabel, "Non-Electrical:", 0, 7, 73, 60, 8},
        {PCD::kNonElectrical, ColourKind::kComboBox, "", 0, 70, 71, 90, 120},
        {-1, ColourKind::kLabel, "Non-elec layers", 0, 165, 73, 85, 8},
        {-1, ColourKind::kLabel, "Background:", 0, 7, 89, 60, 8},
        {PCD::kBackground, ColourKind::kComboBox, "", 0, 70, 87, 90, 120},
        {-1, ColourKind::kLabel, "Picture background", 0, 165, 89, 85, 8},
        {PCD::kSolid, ColourKind::kCheckBox, "Solid Entities", 0, 7, 105, 100, 10},
        {1, ColourKind::kDefaultButton, "OK", 0, 145, 117, 50, 14},
        {2, ColourKind::kButton, "Cancel", 0, 200, 117, 50, 14},
    }};

// Runs at static initialisation and must stay below the template, as objects in one source file
// are initialised in the order of their definition.
const DialogTemplateRegistration kPreviewColoursRegistration(kPreviewColoursTemplate);

// The combos with the colour index each shows, in the order the dialog
// fills and reads them.
struct ComboIndex {
    int id;
    int index;
};
// A combo missing here would be neither attached, filled nor read. The ids of the controls and the
// colour indices are separate numberings: kNonElectrical, for example, shows kOtherLayers.
constexpr ComboIndex kFillOrder[] = {{PCD::kBoard, CPreviewColours::kBoard},
                                     {PCD::kComponents, CPreviewColours::kComponents},
                                     {PCD::kCopper, CPreviewColours::kCopper},
                                     {PCD::kHoles, CPreviewColours::kHoles},
                                     {PCD::kNonElectrical, CPreviewColours::kOtherLayers},
                                     {PCD::kBackground, CPreviewColours::kBackground}};

constexpr UINT kHelpContext = 955;

} // namespace

CPreviewColoursDialog::CPreviewColoursDialog(CWnd* parent) : CMEDialog(IDD_PREVIEW_COLOURS, parent) {
    RegisterTovebrandStrings();
}

// The default case serves the background combo and would also catch an id without a case, so a new
// combo needs its own case here.
CNamedColourCombo& CPreviewColoursDialog::Combo(int id) {
    switch (id) {
    case kBoard:
        return m_board;
    case kCopper:
        return m_copper;
    case kComponents:
        return m_components;
    case kHoles:
        return m_holes;
    case kNonElectrical:
        return m_nonElectrical;
    default:
        return m_background;
    }
}

void CPreviewColoursDialog::DoDataExchange(CDataExchange* exchange) {
    // Attaches the combo objects to their controls in either direction; only the check box below
    // depends on the direction.
    for (const ComboIndex& combo : kFillOrder) DDX_Control(exchange, combo.id, Combo(combo.id));
    if (exchange->m_bSaveAndValidate)
        m_solid = IsDlgButtonChecked(kSolid) ? TRUE : FALSE;
    else
        CheckDlgButton(kSolid, m_solid ? 1 : 0);
}

BOOL CPreviewColoursDialog::OnInitDialog() {
    CMEDialog::OnInitDialog();
    // The combos have to be attached before Fill can work on them. The flag is taken from the
    // colour set afterwards, so a second exchange is needed to show it in the check box.
    UpdateData(FALSE);
    for (const ComboIndex& combo : kFillOrder) Combo(combo.id).Fill(m_colours.GetColourName(combo.index));
    m_solid = m_colours.GetSolidFlag() ? TRUE : FALSE;
    UpdateData(FALSE);
    CHelpContext::Push(kHelpContext);
    return TRUE;
}

void CPreviewColoursDialog::OnOK() {
    UpdateData(TRUE);
    for (const ComboIndex& combo : kFillOrder) {
        CNamedColourCombo& control = Combo(combo.id);
        const int selected = control.GetCurSel();
        // Without a selection the combo has no text to read, and its colour stays as it was.
        if (selected == CB_ERR) continue;
        CString name;
        control.GetLBText(selected, name);
        // Colour names are kept without spaces. A list text "Dark Green" becomes "DarkGreen" and
        // equals the stored name; with the space it would count as a change.
        name.Remove(' ');
        if (name != m_colours.GetColourName(combo.index)) {
            m_colours.SetColourName(combo.index, name);
            m_changed = true;
        }
    }
    if ((m_solid != FALSE) != m_colours.GetSolidFlag()) {
        m_colours.SetSolidFlag(m_solid != FALSE);
        m_changed = true;
    }
    if (m_changed) m_colours.SaveColours();
    CMEDialog::OnOK();
}

// Takes back the help context pushed in OnInitDialog, whether the dialog ended with OK or Cancel.
void CPreviewColoursDialog::OnDestroy() {
    CHelpContext::Pop();
}

// Answers the combos' message itself and passes all others to the base class. The message number
// is not a constant, so it cannot be a case label: Windows assigns it at run time and gives the
// same number for the same text.
LRESULT CPreviewColoursDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The combos announce each choice; the dialog reads them at OK only.
    if (message == RegisterWindowMessage("NamedColourCombo_ChangeColour")) return 0;
    return CMEDialog::WindowProc(message, wParam, lParam);
}
