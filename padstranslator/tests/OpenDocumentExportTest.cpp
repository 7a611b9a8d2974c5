// Designs the host has open: written as they stand, left open while the user
// has them on screen, closed when none of their views is shown.

#include "padstranslator/export/CMyOpenMenu.h"
#include "padstranslator/tests/ExportFixture.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/corlow/ScmDesignForm.h"
#include "platform/corlow/ScmSheetDesign.h"
#include "platform/cresswold/CProject.h"

namespace {

// A document of the host that the test's template makes, with a view.
class HostPcbDocument : public CPcbDocument {
    DECLARE_DYNCREATE(HostPcbDocument)
public:
    // A closed document deletes itself and cannot be asked afterwards, so its destructor records
    // the closing in a static counter.
    ~HostPcbDocument() override { ++s_closed; }
    static int s_closed;
};
IMPLEMENT_DYNCREATE(HostPcbDocument, CPcbDocument)
int HostPcbDocument::s_closed = 0;

class HostScmDocument : public CScmDocument {
    DECLARE_DYNCREATE(HostScmDocument)
};
IMPLEMENT_DYNCREATE(HostScmDocument, CScmDocument)

class OpenDocumentExport : public ::testing::Test {
protected:
    // The templates and the closing counter outlive a single test, so both are cleared before each
    // one. The board is copied into the scratch folder under the .pcb name that the template's
    // filter expects.
    void SetUp() override {
        CTypedDocTemplate::RemoveAll();
        m_pcbTemplate = CTypedDocTemplate::Add(RUNTIME_CLASS(HostPcbDocument), "\nPcb\n\nPcb Design (*.pcb)\n.pcb");
        m_scmTemplate = CTypedDocTemplate::Add(RUNTIME_CLASS(HostScmDocument), "\nScm\n\nScm Design (*.sch)\n.sch");
        HostPcbDocument::s_closed = 0;
        m_source = m_folder / "board.pcb";
        ScratchFolder::WriteFile(m_source, ScratchFolder::ReadFile(std::string(TEST_DATA_DIR) + "/ecc83_board.json"));
    }
    void TearDown() override { CTypedDocTemplate::RemoveAll(); }

    // The board open in the host, its view shown or not.
    CPcbDocument* OpenInHost(bool shown) {
        // The design and the view are members of the fixture and are lent to the document by
        // address. The document gets the path of the source file, which is how the export can
        // recognise it as already open.
        auto* document = static_cast<CPcbDocument*>(m_pcbTemplate->CreateNewDocument());
        std::string error;
        EXPECT_TRUE(PcbDesignForm::ReadFile(m_source, m_design, error)) << error;
        document->SetDesign(&m_design);
        document->SetPathName(CString(m_source));
        m_view.ShowWindow(shown ? SW_SHOW : SW_HIDE);
        document->AddView(&m_view);
        return document;
    }
    // Counts the documents the PCB template still lists, so a closed document must have been taken
    // off that list too.
    int OpenDocuments() const {
        int count = 0;
        POSITION position = nullptr;
        for (auto* d = m_pcbTemplate->FirstDocument(position); d; d = m_pcbTemplate->NextDocument(position)) ++count;
        return count;
    }

    ScratchFolder m_folder;
    std::string m_source;
    CTypedDocTemplate* m_pcbTemplate = nullptr;
    CTypedDocTemplate* m_scmTemplate = nullptr;
    CPcbDesign m_design;
    CView m_view;
};

TEST_F(OpenDocumentExport, ADesignShownInTheHostStaysOpenAndUnchanged) {
    // The expected text is exported before the host opens the board, so it comes from the closed
    // file.
    const std::string expected = ExportSourceFile(ExportPcbDesign, m_source, m_folder / "closed.asc");
    CPcbDocument* document = OpenInHost(true);
    std::string error;
    // Writing the design to a file before and after the export turns a comparison of the whole
    // design into one of two texts.
    ASSERT_TRUE(PcbDesignForm::WriteFile(m_folder / "before.pcb", m_design, error)) << error;
    const std::string written = ExportSourceFile(ExportPcbDesign, m_source, m_folder / "open.asc");
    EXPECT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(HostPcbDocument::s_closed, 0);
    EXPECT_EQ(document->GetDesign(), &m_design);
    ASSERT_TRUE(PcbDesignForm::WriteFile(m_folder / "after.pcb", m_design, error)) << error;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
    EXPECT_TRUE(ScratchFolder::ReadFile(m_folder / "before.pcb") == ScratchFolder::ReadFile(m_folder / "after.pcb"));
    EXPECT_TRUE(written == expected);
    // The view belongs to the fixture, so it is detached before the document goes away.
    document->RemoveView(&m_view);
    document->OnCloseDocument();
}

TEST_F(OpenDocumentExport, ADesignOpenButNotShownIsClosedAfterItsExport) {
    // The returned pointer is dropped on purpose, since the export closes the document and the
    // pointer would then be dangling.
    OpenInHost(false);
    ExportSourceFile(ExportPcbDesign, m_source, m_folder / "out.asc");
    EXPECT_EQ(OpenDocuments(), 0);
    EXPECT_EQ(HostPcbDocument::s_closed, 1);
}

TEST_F(OpenDocumentExport, AFileNotOpenLeavesNoDocumentBehind) {
    ExportSourceFile(ExportPcbDesign, m_source, m_folder / "out.asc");
    EXPECT_EQ(OpenDocuments(), 0);
    // Together with the empty list this shows that no document was made in passing: one created
    // and closed again would have raised the counter.
    EXPECT_EQ(HostPcbDocument::s_closed, 0);
}

TEST_F(OpenDocumentExport, ASheetShownInTheHostKeepsItsOwnProject) {
    const std::string sheetPath = m_folder / "top.sch";
    ScratchFolder::WriteFile(sheetPath, ScratchFolder::ReadFile(std::string(TEST_DATA_DIR) + "/two_gates.json"));
    CScmSheetDesign sheet;
    std::string error;
    ASSERT_TRUE(ScmDesignForm::ReadFile(sheetPath, sheet, error)) << error;
    CProject hostProject;
    // The sheet already has a project before the export begins, so the export must put this very
    // pointer back and not merely clear its own.
    sheet.SetProject(&hostProject);
    auto* document = static_cast<CScmDocument*>(m_scmTemplate->CreateNewDocument());
    document->SetDesign(&sheet);
    document->SetPathName(CString(sheetPath));
    document->AddView(&m_view);
    // A project export lends the sheet the export's project while it writes.
    CProject exportProject;
    CExportPads exporter;
    exporter.SetProject(&exportProject);
    exporter.SetSource(ExportScmDesign, CString(sheetPath), false);
    EXPECT_EQ(exporter.Start(CString(m_folder / "top.txt"), nullptr), 2);
    EXPECT_EQ(sheet.GetProject(), &hostProject);
    // The sheet, the project and the view are not owned by the document, so it is closed here
    // while all of them still exist.
    document->RemoveView(&m_view);
    document->OnCloseDocument();
}

TEST(OpenMenuViews, CloseIfHiddenLooksAtEveryView) {
    const struct {
        const char* name;
        // One entry for each view to attach, true for a shown one. A single shown view is enough
        // to keep the document open, wherever it stands in the list.
        std::vector<bool> views;
        bool closed;
    } cases[] = {
        {"no view", {}, true},
        {"one hidden view", {false}, true},
        {"one shown view", {true}, false},
        {"hidden then shown", {false, true}, false},
        {"two hidden", {false, false}, true},
    };
    for (const auto& c : cases) {
        // The document must be on the heap because CloseIfHidden destroys it when it closes it.
        // The test deletes it only when it was kept, since a second delete would be an error.
        auto* document = new CDocument;
        // The views are owned here and live until the end of the round, so they outlast the
        // document on both paths.
        std::vector<std::unique_ptr<CView>> views;
        for (bool shown : c.views) {
            views.push_back(std::make_unique<CView>());
            views.back()->ShowWindow(shown ? SW_SHOW : SW_HIDE);
            document->AddView(views.back().get());
        }
        CMyOpenMenu menu;
        EXPECT_EQ(menu.CloseIfHidden(document), c.closed) << c.name;
        if (!c.closed) delete document;
    }
    CMyOpenMenu menu;
    // Without a document there is nothing to close, and the answer is false.
    EXPECT_FALSE(menu.CloseIfHidden(nullptr));
}

} // namespace
