#pragma once

#include "platform/bexhale/CMEDialog.h"
#include "platform/mfc/CString.h"

class CDesign;

// The options dialog of a STEP or IGES export ("Output STEP", 24901): the
// output file, the board thickness and what the model holds. The options
// live in the settings section "STEP"; Output and Preview store them,
// Cancel stores nothing. With Advanced off the advanced outputs and the
// SolidWorks flag are cleared and their check boxes disabled.
//
// DoModal: IDOK (Output), IDCANCEL, or kPreview.
class CExportSTEPDialog : public CMEDialog {
    DECLARE_DYNAMIC(CExportSTEPDialog)
public:
    static constexpr int kPreview = 1020;
    enum ControlId {
        kThickness = 1010,
        kFileName = 1011,
        kBrowse = 1012,
        kPads = 1013,
        kVias = 1014,
        kTracks = 1015,
        kCopper = 1016,
        kDocShapes = 1017,
        kDrillHoles = 1018,
        kText = 1019,
        kPreviewButton = 1020,
        kFileNameLabel = 1021,
        kAdvanced = 1022,
        kMountingDrillHoles = 1023,
        kNoComponents = 1025,
        kSolidWorks = 1026,
        kDestinationGroup = 1027,
        kDestinationLabel = 1028,
    };

    explicit CExportSTEPDialog(CDesign* design, CWnd* parent = nullptr);

    void SetIGES(bool iges) { m_iges = iges; }
    bool IsIGES() const { return m_iges; }
    const CString& GetFileName() const { return m_fileName; }
    int GetBoardThickness() const { return m_options.boardThickness; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The file name proposed for the design: its document path with the
    // extension of STEP (or IGES) output, the file name lower-cased.
    CString ProposedFileName() const;
    // The sum of the thicknesses of the design's copper and dielectric
    // layers.
    int StackThickness() const;

    // The options in the settings.
    struct Options {
        int boardThickness = 0;
        BOOL mountingDrillHoles = FALSE, pads = FALSE, vias = FALSE, drillHoles = FALSE, tracks = FALSE;
        BOOL copper = FALSE, docShapes = FALSE, text = FALSE, advanced = FALSE, noComponents = FALSE,
             solidWorks = FALSE;
    };
    static Options LoadOptions();
    // False when the settings could not be written.
    static bool StoreOptions(const Options& options);
    const Options& GetOptions() const { return m_options; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    bool OnControlNotify(int id, UINT code) override;
    void OnDestroy() override;

private:
    void OnBrowse();
    void OnAdvanced();
    void EnableAdvanced();
    void ClearAdvanced();
    // Output and Preview: read the controls and store; false keeps the
    // dialog open.
    bool StoreFromControls();

    CDesign* m_design;
    CString m_fileName;
    Options m_options;
    bool m_iges = false;
};
