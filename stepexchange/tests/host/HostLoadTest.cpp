// A host program in small: it loads the STEP and IGES plug-in by its file
// name, finds its entry points by their plain names and exports a board
// held in the JSON host form, as the host does.

#include "platform/corlow/CDesign.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/dovecrest/MerrowbyResult.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/Win32.h"
#include "platform/testing/HostLibrary.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

class CReportFile;

namespace {

const auto* const kHostSandbox = ::testing::AddGlobalTestEnvironment(new TestSandbox);

HINSTANCE Library() {
    static HINSTANCE library = LoadLibrary(TOVEBRAND_LIBRARY);
    return library;
}

using ExportFunction = void (*)(CDesign*);

// Answers the options dialog with the file and Output.
class PressOutputFor {
public:
    explicit PressOutputFor(const std::string& out) {
        m_previous = CDialog::SetRunner([out](CDialog& dialog) -> INT_PTR {
            if (!dialog.Open()) return -1;
            dialog.SetDlgItemText(1011, CString(out.c_str()));
            dynamic_cast<CButton*>(dialog.GetDlgItem(IDOK))->Click();
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
            dialog.Close();
            return dialog.GetResult();
        });
    }
    ~PressOutputFor() { CDialog::SetRunner(m_previous); }

private:
    CDialog::Runner m_previous;
};

double VolumeOf(const std::string& path) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return -1;
    reader.TransferRoots();
    GProp_GProps props;
    BRepGProp::VolumeProperties(reader.OneShape(), props);
    return props.Mass();
}

int PreviewTemplates() {
    int count = 0;
    for (const auto& t : AfxGetApp()->DocTemplates())
        if (auto* typed = dynamic_cast<const CTypedDocTemplate*>(t.get());
            typed && std::string(typed->GetDocumentClass()->m_lpszClassName) == "COCCSTEPPreviewDoc")
            ++count;
    return count;
}

TEST(TovebrandHost, ExportSTEPWritesTheBoardSolidAndRegistersThePreviewOnce) {
    ASSERT_NE(Library(), nullptr) << GetLoadError().str();
    auto exportStep = ExportOf<ExportFunction>(Library(), "ExportSTEP");
    ASSERT_NE(exportStep, nullptr);
    CPcbDesign design;
    std::string error;
    ASSERT_TRUE(PcbDesignForm::ReadFile(std::string(TOVEBRAND_TEST_DATA) + "/board_with_holes.json", design, error))
        << error;
    CAppRegistry("STEP").SetValue("Advanced", 1);
    CAppRegistry("STEP").SetValue("OutputDrillHoles", 1);
    MessageCapture messages;
    const std::string out = *TestSandbox::Folder() / "board.stp";
    PressOutputFor press(out);
    exportStep(&design);
    exportStep(&design);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(PreviewTemplates(), 1);
    // 80 x 40 mm, 1.6 mm from the stack, less two 3 mm mounting holes, a
    // 1 mm pad hole, a 0.5 mm via hole and a 10 x 20 mm cut-out.
    const double pi = 3.14159265358979323846;
    const double t = 1.6;
    const double expected = 80 * 40 * t - 2 * pi * 2.25 * t - pi * 0.25 * t - pi * 0.0625 * t - 10 * 20 * t;
    EXPECT_NEAR(VolumeOf(out), expected, 1e-3);
}

TEST(TovebrandHost, AFailedExportShowsOneMessage) {
    auto exportIges = ExportOf<ExportFunction>(Library(), "ExportIGES");
    ASSERT_NE(exportIges, nullptr);
    CPcbDesign design;
    MessageCapture messages;
    const std::string out = *TestSandbox::Folder() / "missing/board.igs";
    PressOutputFor press(out);
    exportIges(&design);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find(out), std::string::npos) << messages.Texts()[0];
}


// The read-back entry points: each job that changes the design is one undo
// step, also when it changes nothing; an import without a document is an
// error and not done.
TEST(TovebrandHost, ReadBackEntryPointsKeepTheirUndoLevelsAndRefuseANullDocument) {
    CPcbDesign design;
    ExportOf<ExportFunction>(Library(), "GenerateHeights")(&design);
    EXPECT_EQ(design.CountUndoSteps(), 1);
    EXPECT_EQ(design.GetUndoDescription(), 19761u);
    // A cancelled file question still leaves its (empty) step.
    ExportOf<ExportFunction>(Library(), "BackAnnotateFromSTEP")(&design);
    EXPECT_EQ(design.CountUndoSteps(), 2);
    EXPECT_EQ(design.GetUndoDescription(), 19748u);
    EXPECT_FALSE(design.IsRecordingUndo());

    using ImportFunction = MerrowbyResult (*)(const CString&, CDesignDocument*, UINT, CReportFile*);
    std::vector<ImportMessage> messages;
    ImportMessageListener previous = SetImportMessageListener([&](const ImportMessage& m) { messages.push_back(m); });
    const MerrowbyResult result = ExportOf<ImportFunction>(Library(), "Import")(CString("board.step"), nullptr, 0, nullptr);
    SetImportMessageListener(std::move(previous));
    EXPECT_NE(result, MerrowbyComplete);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ImportMessage::kError);
    EXPECT_EQ(messages[0].file, CString("board.step"));

    using ValidFunction = bool (*)(const CString&, UINT, CTypedDocTemplate*&, void*&);
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    EXPECT_FALSE(ExportOf<ValidFunction>(Library(), "IsValidImportFile")(CString("missing.step"), 0, docTemplate, handle));
}

} // namespace
