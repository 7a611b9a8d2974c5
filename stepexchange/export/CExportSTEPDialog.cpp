/*
 * Holds the options of a model export in m_options and moves them between three places: the
 * settings, the controls and the caller. OnInitDialog loads and shows them, and each click on a
 * check box reads the controls back. Output and Preview share StoreFromControls, which checks the
 * thickness, stores the options and only then lets the dialog close. SetIGES has to be called
 * before DoModal, because the title, the file name label and the proposed extension are chosen
 * when the dialog opens.
 */
#include "stepexchange/export/CExportSTEPDialog.h"

#include "stepexchange/TovebrandStrings.h"
#include "designbasics/datatypes/CFileTypes.h"
#include "platform/bexhale/CMEFileDialog.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/stannard/LengthValues.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CHelpContext.h"
#include "platform/wistram/CRegistry.h"

#include <cstdio>
#include <filesystem>

IMPLEMENT_DYNAMIC(CExportSTEPDialog, CMEDialog)

namespace {

using Kind = DialogItemKind;
using D = CExportSTEPDialog;

// Items with id -1 are labels the code does not address. Ids 1 and 2 are IDOK and IDCANCEL.
const DialogTemplate kExportSTEPTemplate{
    IDD_EXPORT_STEP, "Output STEP", 280, 200, "MS Shell Dlg", 8, false,
    {
        {D::kFileNameLabel, Kind::kLabel, "&STEP Filename:", 0, 7, 9, 60, 8},
        {D::kFileName, Kind::kEdit, "", 0, 70, 7, 150, 12},
        {D::kBrowse, Kind::kButton, "Browse...", 0, 225, 6, 48, 14},
        {-1, Kind::kLabel, "&Board Thickness:", 0, 7, 27, 60, 8},
        {D::kThickness, Kind::kEdit, "", 0, 70, 25, 60, 12},
        {D::kMountingDrillHoles, Kind::kCheckBox, "&Mounting Drill Holes", 0, 7, 45, 100, 10},
        {D::kNoComponents, Kind::kCheckBox, "No Components", 0, 120, 45, 100, 10},
        {D::kAdvanced, Kind::kCheckBox, "&Advanced Settings", 0, 7, 62, 80, 10},
        {-1, Kind::kLabel, "(these are likely to increase generation time and file size)", 0, 90, 62, 185, 8},
        {D::kPads, Kind::kCheckBox, "&Pads", 0, 17, 78, 60, 10},
        {D::kVias, Kind::kCheckBox, "&Vias", 0, 17, 92, 60, 10},
        {D::kDrillHoles, Kind::kCheckBox, "Drill &Holes", 0, 17, 106, 60, 10},
        {D::kTracks, Kind::kCheckBox, "&Tracks", 0, 90, 78, 60, 10},
        {D::kCopper, Kind::kCheckBox, "&Copper", 0, 90, 92, 60, 10},
        {D::kDocShapes, Kind::kCheckBox, "&Doc Shapes", 0, 90, 106, 60, 10},
        {D::kText, Kind::kCheckBox, "Te&xt", 0, 17, 120, 60, 10},
        {D::kDestinationGroup, Kind::kGroupBox, "", 0, 160, 78, 110, 40},
        {D::kDestinationLabel, Kind::kLabel, "Output Destination", 0, 166, 86, 90, 8},
        {D::kSolidWorks, Kind::kCheckBox, "SolidWorks", 0, 166, 100, 80, 10},
        {D::kPreviewButton, Kind::kButton, "Preview", 0, 7, 178, 50, 14},
        {1, Kind::kDefaultButton, "Output", 0, 168, 178, 50, 14},
        {2, Kind::kButton, "Cancel", 0, 223, 178, 50, 14},
    }};

// Has to follow the template: objects at namespace scope in one source file are initialised in the
// order of their definitions.
const DialogTemplateRegistration kExportSTEPRegistration(kExportSTEPTemplate);

// The advanced controls, enabled with Advanced.
const int kAdvancedControls[] = {D::kPads,      D::kVias, D::kDrillHoles,       D::kTracks,          D::kCopper,
                                 D::kDocShapes, D::kText, D::kDestinationGroup, D::kSolidWorks, D::kDestinationLabel};

const char* const kOptionsSection = "STEP";

// Thickness as typed: millimetres with up to five decimals.
CString LengthText(int value) {
    char text[64];
    // The value counts hundred-thousandths of a millimetre. 160000 prints as 1.60000 and becomes
    // 1.6mm; 200000 loses its zeros and then the point, giving 2mm. The point stops the stripping,
    // so 1000000 stays 10mm.
    std::snprintf(text, sizeof(text), "%.5f", value / 100000.0);
    std::string s(text);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return CString((s + "mm").c_str());
}

// One function serves both directions, chosen by m_bSaveAndValidate: from the check box into
// value, or from value to the check box.
void Check(CDataExchange* exchange, int id, BOOL& value) {
    CDialog* dialog = exchange->m_pDlgWnd;
    if (exchange->m_bSaveAndValidate) value = dialog->IsDlgButtonChecked(id) ? TRUE : FALSE;
    else dialog->CheckDlgButton(id, value ? 1 : 0);
}

} // namespace

CExportSTEPDialog::CExportSTEPDialog(CDesign* design, CWnd* parent) : CMEDialog(IDD_EXPORT_STEP, parent), m_design(design) {
    RegisterTovebrandStrings();
}

namespace {

// The check boxes' settings, in the order they are read and written.
const struct {
    const char* name;
    // A pointer to member lets loading and storing share this table. A new check box option needs
    // a row here and a Check call in DoDataExchange.
    BOOL CExportSTEPDialog::Options::*member;
} kCheckValues[] = {
    {"OutputMountingDrillHoles", &CExportSTEPDialog::Options::mountingDrillHoles},
    {"OutputPads", &CExportSTEPDialog::Options::pads},
    {"OutputVias", &CExportSTEPDialog::Options::vias},
    {"OutputDrillHoles", &CExportSTEPDialog::Options::drillHoles},
    {"OutputTracks", &CExportSTEPDialog::Options::tracks},
    {"OutputCopper", &CExportSTEPDialog::Options::copper},
    {"OutputDocShapes", &CExportSTEPDialog::Options::docShapes},
    {"OutputText", &CExportSTEPDialog::Options::text},
    {"Advanced", &CExportSTEPDialog::Options::advanced},
    {"NoComponents", &CExportSTEPDialog::Options::noComponents},
    {"SolidWorks", &CExportSTEPDialog::Options::solidWorks},
};

} // namespace

CExportSTEPDialog::Options CExportSTEPDialog::LoadOptions() {
    Options o;
    CAppRegistry registry(kOptionsSection);
    registry.GetValue("BoardThickness", o.boardThickness);
    for (const auto& value : kCheckValues) {
        int stored = 0;
        // A setting that cannot be read leaves the option at its default, FALSE; a stored number
        // other than 0 counts as ticked.
        if (registry.GetValue(value.name, stored)) o.*value.member = stored != 0 ? TRUE : FALSE;
    }
    return o;
}

bool CExportSTEPDialog::StoreOptions(const Options& o) {
    CAppRegistry registry(kOptionsSection);
    bool ok = registry.SetValue("BoardThickness", o.boardThickness);
    // SetValue stands before ok in the condition, so one failed write does not keep the later
    // settings from being written.
    for (const auto& value : kCheckValues) ok = registry.SetValue(value.name, o.*value.member ? 1 : 0) && ok;
    return ok;
}

// Empty without a design or while the design has no path. Otherwise only the last extension is
// replaced: Main.V2.pcb gives main.v2 followed by the output extension, in the same folder.
CString CExportSTEPDialog::ProposedFileName() const {
    if (!m_design) return CString();
    const std::filesystem::path document(m_design->GetPathName().GetString());
    if (document.empty()) return CString();
    // Only the file name is lower-cased: the folder must stay as it is.
    std::string name = document.stem().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const CString extension = CFileTypes::GetExtensionText(m_iges ? 22 : 29);
    name += "." + std::string(extension.GetString());
    // The second pass lower-cases the extension just appended.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return CString((document.parent_path() / name).string().c_str());
}

int CExportSTEPDialog::StackThickness() const {
    // OnInitDialog takes 0 to mean that the design offers no thickness.
    if (!m_design) return 0;
    long sum = 0;
    for (const CLayer* layer : m_design->PcbItems().Stack().Layers()) {
        const int type = layer->GetEffectiveType();
        // Layers of other types add nothing to the board's thickness.
        if (type == CLayer::kElectricalType || type == CBoardStack::kDielectricType) sum += layer->GetThickness();
    }
    return static_cast<int>(sum);
}

// Leaves the mounting holes, No Components, the thickness and the Advanced flag itself as they
// are.
void CExportSTEPDialog::ClearAdvanced() {
    m_options.pads = m_options.vias = m_options.drillHoles = m_options.tracks = FALSE;
    m_options.copper = m_options.docShapes = m_options.text = m_options.solidWorks = FALSE;
}

BOOL CExportSTEPDialog::OnInitDialog() {
    CMEDialog::OnInitDialog();
    m_fileName = ProposedFileName();
    if (m_iges) {
        SetWindowText(LoadStringResource(IDS_OUTPUT_IGES));
        SetDlgItemText(kFileNameLabel, LoadStringResource(IDS_IGES_FILENAME));
    }
    m_options = LoadOptions();
    // The settings may hold advanced outputs that are ticked while Advanced is off; they are
    // dropped here so that the controls and the model do not see them.
    if (!m_options.advanced) ClearAdvanced();
    // A thickness from the layer stack wins over the stored one, which is used only when the sum
    // is 0. This has to happen before UpdateData(FALSE) shows the value.
    if (const int stack = StackThickness(); stack != 0) m_options.boardThickness = stack;
    UpdateData(FALSE);
    EnableAdvanced();
    // Paired with the Pop in OnDestroy.
    CHelpContext::Push(955);
    return TRUE;
}

void CExportSTEPDialog::OnDestroy() {
    CHelpContext::Pop();
}

void CExportSTEPDialog::DoDataExchange(CDataExchange* exchange) {
    DDX_Text(exchange, kFileName, m_fileName);
    // The thickness is only shown here. Reading it can fail on bad text, so StoreFromControls does
    // that when the user finishes, and not at each click on a check box.
    if (!exchange->m_bSaveAndValidate) SetDlgItemText(kThickness, LengthText(m_options.boardThickness));
    Check(exchange, kPads, m_options.pads);
    Check(exchange, kVias, m_options.vias);
    Check(exchange, kDrillHoles, m_options.drillHoles);
    Check(exchange, kTracks, m_options.tracks);
    Check(exchange, kCopper, m_options.copper);
    Check(exchange, kDocShapes, m_options.docShapes);
    Check(exchange, kText, m_options.text);
    Check(exchange, kMountingDrillHoles, m_options.mountingDrillHoles);
    Check(exchange, kAdvanced, m_options.advanced);
    Check(exchange, kNoComponents, m_options.noComponents);
    Check(exchange, kSolidWorks, m_options.solidWorks);
}

// Goes by m_options.advanced and not by the check box, so callers bring the member up to date
// first.
void CExportSTEPDialog::EnableAdvanced() {
    for (int id : kAdvancedControls)
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(m_options.advanced);
}

void CExportSTEPDialog::OnAdvanced() {
    // Fetches the new state of the Advanced box, on which the rest depends. When it was turned
    // off, the cleared options are sent back so that the boxes lose their ticks as well.
    UpdateData(TRUE);
    if (!m_options.advanced) {
        ClearAdvanced();
        UpdateData(FALSE);
    }
    EnableAdvanced();
}

void CExportSTEPDialog::OnBrowse() {
    const CString description = LoadStringResource(m_iges ? IDS_IGES_FILES : IDS_STEP_FILES);
    CString filter, extension;
    CFileTypes::GetFilterAndExtension(m_iges ? 22 : 29, description, filter, extension);
    CMEFileDialog dialog(false, extension, m_fileName,
                         CMEFileDialog::OFN_OVERWRITEPROMPT | CMEFileDialog::OFN_HIDEREADONLY | 0x20, filter, nullptr);
    // Leaving the file dialog without OK keeps the file name as it was.
    if (dialog.DoModal() != IDOK) return;
    UpdateData(TRUE);
    m_fileName = dialog.GetPathName();
    UpdateData(FALSE);
}

bool CExportSTEPDialog::StoreFromControls() {
    if (!UpdateData(TRUE)) return false;
    int thickness = 0;
    // Text that is not a length and negative values are refused, while 0 is accepted. The user
    // sees the error and is taken back to the field, and nothing has been stored yet.
    if (!ReadLengthValue(m_design, GetDlgItemText(kThickness), thickness) || thickness < 0) {
        CAppError::SetLastError(IDS_BAD_THICKNESS, GetDlgItemText(kThickness));
        CAppError::ReportLastError();
        GotoDlgCtrl(GetDlgItem(kThickness));
        return false;
    }
    m_options.boardThickness = thickness;
    if (!m_options.advanced) ClearAdvanced();
    StoreOptions(m_options);
    return true;
}

void CExportSTEPDialog::OnOK() {
    // When the controls are refused, the dialog stays open.
    if (StoreFromControls()) EndDialog(IDOK);
}

bool CExportSTEPDialog::OnControlNotify(int id, UINT code) {
    switch (id) {
    case kBrowse: OnBrowse(); return true;
    case kAdvanced: OnAdvanced(); return true;
    case kPreviewButton:
        // Ends with a code of its own, so that CExportJob::Run can tell Preview from Output and
        // send the preview event instead of exporting.
        if (StoreFromControls()) EndDialog(kPreview);
        return true;
    case kPads: case kVias: case kDrillHoles: case kTracks: case kCopper: case kDocShapes: case kText:
    case kMountingDrillHoles: case kNoComponents: case kSolidWorks:
        // Keeps m_options in step with the boxes after each click.
        UpdateData(TRUE);
        return true;
    default: return false;
    }
}
