// The source document opener and its list of file types.

#include "padstranslator/export/CMyOpenMenu.h"

#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/Libraries.h"
#include "platform/mfc/SystemError.h"
#include "platform/wistram/CTypedDocument.h"

#include <gtest/gtest.h>

namespace {

// Checks how CMyOpenMenu turns registered document templates into file types, and how it opens and
// closes a source document. Each fixture test starts from the same three templates and an open
// function for CPcbDocument that counts its calls in m_opened, which tells a fresh open from a
// document handed over. Templates and import functions are shared state, so TearDown clears both.
// The last test uses no fixture and works on CFileSearch alone.
class OpenMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTypedDocTemplate::RemoveAll();
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPcbDocument), "\nPcb\n\nPcb Design (*.pcb)\npcb");
        // The filter name and extension are empty, so this template gives no file type and the
        // count of filters is 2, not 3.
        CTypedDocTemplate::Add(RUNTIME_CLASS(CScmDocument), "\nScm\n\n\n");
        // The extension has a blank and a dot in front but comes out as .cml, just as the bare pcb
        // above comes out as .pcb.
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPartLibrary), "\nParts\n\nComponent Library (*.cml)\n .cml");
        merrowby::CImportDocument::SetOpenFunction(RUNTIME_CLASS(CPcbDocument),
                                                   [this](const CTypedDocTemplate&, const CString& path) -> CDocument* {
                                                       ++m_opened;
                                                       auto* document = new CPcbDocument;
                                                       document->SetPathName(path);
                                                       return document;
                                                   });
    }
    void TearDown() override {
        // The open function holds a pointer to this fixture, so it must not outlive the test.
        merrowby::CImportDocument::Reset();
        CTypedDocTemplate::RemoveAll();
    }
    int m_opened = 0;
};

TEST_F(OpenMenuTest, EveryTemplateWithAFilterBecomesAFileType) {
    CMyOpenMenu menu;
    const CMultipleFileSearch& types = menu.FileTypes();
    ASSERT_EQ(types.CountFilters(), 2);
    EXPECT_EQ(types.GetFilter(0).description.str(), "Pcb Design (*.pcb)");
    EXPECT_EQ(types.GetFilter(0).extension.str(), ".pcb");
    EXPECT_EQ(types.GetFilter(0).flags, 1);
    EXPECT_EQ(types.GetFilter(1).extension.str(), ".cml");
}

TEST_F(OpenMenuTest, ADocumentOpenedForTheExportIsClosedAgain) {
    CMyOpenMenu menu;
    // The upper-case extension still finds the template registered with pcb.
    CDocument* document = menu.Open("C:\\Boards\\Board.PCB", false, true);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(m_opened, 1);
    EXPECT_TRUE(menu.CloseIfHidden(document));
    // No template takes the path, or no one reads its class.
    EXPECT_EQ(menu.Open("board.sch", false, true), nullptr);
    EXPECT_EQ(menu.Open("lib.cml", false, true), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(OpenMenuTest, ADocumentTheUserHasOnScreenIsHandedOverAndStaysOpen) {
    CPcbDocument shown;
    // The document lives on the stack, so closing it must not delete it.
    shown.m_bAutoDelete = false;
    shown.SetPathName("board.pcb");
    merrowby::CImportDocument::SetShownDocumentFunction(
        [&](const CString& path) -> CDocument* { return path == "board.pcb" ? &shown : nullptr; });
    CMyOpenMenu menu;
    EXPECT_EQ(menu.Open("board.pcb", false, true), &shown);
    EXPECT_EQ(m_opened, 0);
    EXPECT_FALSE(menu.CloseIfHidden(&shown));
}

TEST(FileSearch, FiltersKeepTheirExtensionsNormalised) {
    CFileSearch search;
    search.AddFilter(0, 0, "Pcb Design (*.pcb)", "pcb", "");
    search.AddFilter(3, 2, "Scm", ".sch", "untitled");
    search.AddFilter(0, 0, "None", "", "");
    EXPECT_EQ(search.GetFilter(0).extension.str(), ".pcb");
    EXPECT_EQ(search.GetFilter(1).extension.str(), ".sch");
    EXPECT_EQ(search.GetFilter(1).key, 3);
    EXPECT_EQ(search.GetFilter(1).defaultName.str(), "untitled");
    EXPECT_EQ(search.GetFilter(2).extension.str(), "");
}

} // namespace
