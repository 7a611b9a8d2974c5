/*
 * Checks what opening a library part, block or format file for editing leaves behind: open
 * documents, requests to the host and messages. SetUp writes one library with a single part and a
 * group of three, and most tests call EditLibraryPart on it. Results are read from the documents
 * of the part template and from records held by the fixture, such as m_messages and m_opened.
 * Switches like m_otherInstance and m_technologyFiles must be set before the call they steer.
 */
#include "EditHostFixture.h"

#include "librarybasics/controls/CPartLibItemListBox.h"
#include "librarybasics/libraries/LibraryEditing.h"
#include "platform/corlow/CPart.h"
#include "platform/wistram/CFilePath.h"

namespace {

class LibraryEditingTest : public EditHostFixture {
protected:
    void SetUp() override {
        EditHostFixture::SetUp();
        // The first edit in a process behaves differently from later ones. Without this reset the
        // results would depend on which test ran before.
        ResetEditLibraryPartFirstUse();
        // A, B and C share group G and the same gate, while SOLO stands outside the group, so both
        // paths can be tried on one library.
        Json a{{"name", "A"}, {"group", "G"}, {"gates", Json::array({Json{{"symbol", "NAND"}}})}};
        Json b{{"name", "B"}, {"group", "G"}, {"gates", Json::array({Json{{"symbol", "NAND"}}})}};
        Json c{{"name", "C"}, {"group", "G"}, {"gates", Json::array({Json{{"symbol", "NAND"}}})}};
        m_library = Library("libs/a/logic.plb", "parts", {Part("SOLO", 4), a, b, c});
    }
    CTypedDocTemplate* Parts() { return TemplateOf(RUNTIME_CLASS(CPartDocument)); }

    // Full path of the library, used as the expected library name and inside the expected
    // requests.
    std::string m_library;
};

TEST_F(LibraryEditingTest, ASecondEditBringsUpTheFirstEditorAndMakesNothing) {
    ASSERT_TRUE(EditLibraryPart(Parts(), "SOLO", CString(m_library), "", nullptr));
    ASSERT_EQ(CountDocuments(RUNTIME_CLASS(CPartDocument)), 1) << "the first call's extra document is closed";
    CDesignDocument* editor = OnlyDocument(RUNTIME_CLASS(CPartDocument));
    // Stays 0 for the editor's first opening and becomes 1 when the second edit finds it again.
    EXPECT_EQ(editor->GetOpenCount(), 0);
    EXPECT_EQ(editor->GetDesign()->GetLibraryName().str(), m_library);
    EXPECT_EQ(editor->GetDesign()->GetTitle().str(), m_library);
    EXPECT_EQ(editor->GetSummaryInfo().GetSaveVersion(), 4);
    EXPECT_EQ(m_host->Requests(), std::vector<std::string>{"display " + m_library});

    // The library name is compared without regard to case.
    CString other(m_library);
    other.MakeUpper();
    // The part name differs in case as well, and the same editor must still be found.
    ASSERT_TRUE(EditLibraryPart(Parts(), "solo", other, "", nullptr));
    EXPECT_EQ(CountDocuments(RUNTIME_CLASS(CPartDocument)), 1);
    EXPECT_EQ(editor->GetOpenCount(), 1);
    // Still the one display request from the first edit; bringing the editor up sends no other.
    EXPECT_EQ(m_host->Requests().size(), 1u);
}

TEST_F(LibraryEditingTest, OnlyTheFirstEditMakesAndClosesAnExtraDocument) {
    // Every document made by the part template is counted.
    static int made = 0;
    // The counter is static because the maker below captures nothing, so it keeps its value if the
    // test is repeated.
    made = 0;
    CTypedDocTemplate::RegisterDocumentMaker(RUNTIME_CLASS(CPartDocument), [](const CRuntimeClass*) -> CTypedDocument* {
        ++made;
        return new CEditorDocument<CPartDocument>(new CPartDesign);
    });
    ASSERT_TRUE(EditLibraryPart(Parts(), "SOLO", CString(m_library), "", nullptr));
    // The first edit makes two documents and closes one. The next makes just one, giving three
    // made and two open.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(CountDocuments(RUNTIME_CLASS(CPartDocument)), 1);
    ASSERT_TRUE(EditLibraryPart(Parts(), "A", CString(m_library), "", nullptr));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(CountDocuments(RUNTIME_CLASS(CPartDocument)), 2);
}

TEST_F(LibraryEditingTest, APartOfAGroupLoadsTheGroupSharingOneBodyAndDeselectsIt) {
    CPartLibItemListBox box;
    // LB_SETSEL works only on a list box with multiple selection, hence the style.
    box.SubclassWindow(LBS_EXTENDEDSEL);
    box.Fill(nullptr, CString(m_library), false);
    ASSERT_EQ(box.GetCount(), 4);
    for (int i = 0; i < box.GetCount(); ++i) box.SendMessage(LB_SETSEL, TRUE, i);

    ASSERT_TRUE(EditLibraryPart(Parts(), "B", CString(m_library), "", &box));
    CDesign* design = OnlyDocument(RUNTIME_CLASS(CPartDocument))->GetDesign();
    std::vector<std::string> names;
    POSITION pos = nullptr;
    for (CPart* part = design->FirstPart(pos); part; part = design->NextPart(pos)) {
        names.push_back(part->GetName().str());
        EXPECT_EQ(part->GetGroupName().str(), "G");
        // Compares pointers: the parts must share one body object, not hold equal copies.
        EXPECT_EQ(part->GetBody(), design->FindPart("A")->GetBody()) << part->GetName().str();
    }
    // Asking for B loads the whole group, in the order A, B, C.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    // Without this, three null bodies would pass the comparison above.
    ASSERT_NE(design->FindPart("A")->GetBody(), nullptr);
    std::vector<int> selected;
    for (int i = 0; i < box.GetCount(); ++i)
        if (box.GetSel(i)) selected.push_back(i);
    // Four were selected and the three of group G are cleared, which leaves one.
    EXPECT_EQ(selected.size(), 1u) << "only the part outside the group stays selected";
}

TEST_F(LibraryEditingTest, TechnologyFilesThatOpenAndThatDoNot) {
    const std::string tech = Path("tech/parts.ttf");
    // Names the files that the fixture lets open; other paths fail.
    m_technologyFiles = {tech};
    ASSERT_TRUE(EditLibraryPart(Parts(), "SOLO", CString(m_library), CString(tech), nullptr));
    CDesign* design = OnlyDocument(RUNTIME_CLASS(CPartDocument))->GetDesign();
    EXPECT_EQ(design->GetTechnologySources(), std::vector<CString>{CString(tech)});
    EXPECT_TRUE(design->Frame().FindLayer(2));

    // A file that does not open adds nothing; the part opens all the same.
    ASSERT_TRUE(EditLibraryPart(Parts(), "A", CString(m_library), CString(Path("tech/missing.ttf")), nullptr));
    POSITION pos = nullptr;
    CTypedDocument* last = nullptr;
    // Two editors are open by now, so the walk goes to the end of the template's list to reach the
    // one for A.
    for (CTypedDocument* d = Parts()->FirstDocument(pos); d; d = Parts()->NextDocument(pos)) last = d;
    EXPECT_TRUE(dynamic_cast<CDesignDocument*>(last)->GetDesign()->GetTechnologySources().empty());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(LibraryEditingTest, AMissingPartIsReportedAndLeavesNoEditor) {
    EXPECT_FALSE(EditLibraryPart(Parts(), "NOPE", CString(m_library), "", nullptr));
    EXPECT_EQ(CountDocuments(RUNTIME_CLASS(CPartDocument)), 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("NOPE"), std::string::npos);

    // A library that does not exist fails like a missing part, with one more message.
    EXPECT_FALSE(EditLibraryPart(Parts(), "A", CString(Path("libs/a/none.plb")), "", nullptr));
    EXPECT_EQ(m_messages.size(), 2u);

    EXPECT_FALSE(EditPartInLibrary("NOPE"));
    EXPECT_EQ(m_messages.back(), "Part \"NOPE\" not found.");
}

TEST_F(LibraryEditingTest, EditPartInLibraryFindsTheFirstLibraryHoldingThePart) {
    Library("libs/b/more.plb", "parts", {Part("SOLO", 9), Part("ONLYB", 2)});
    // SOLO is in both libraries but ONLYB just in the second, so the search has to pass over the
    // first. Case is ignored here too.
    ASSERT_TRUE(EditPartInLibrary("onlyb"));
    EXPECT_EQ(OnlyDocument(RUNTIME_CLASS(CPartDocument))->GetDesign()->GetLibraryName().str(), Path("libs/b/more.plb"));
}

TEST_F(LibraryEditingTest, AnotherInstanceTakesTheRequestAndTheListLosesTheGroup) {
    m_otherInstance = true;
    CPartLibItemListBox box;
    box.SubclassWindow(LBS_EXTENDEDSEL);
    box.Fill(nullptr, CString(m_library), false);
    for (int i = 0; i < box.GetCount(); ++i) box.SendMessage(LB_SETSEL, TRUE, i);
    EXPECT_TRUE(EditLibraryPart(Parts(), "C", CString(m_library), "t.ttf", &box));
    // The request carries part, library and technology file. Handing it over counts as success
    // although no document opens here.
    EXPECT_EQ(m_otherInstanceRequests, std::vector<std::string>{"C|" + m_library + "|t.ttf"});
    EXPECT_EQ(CountDocuments(RUNTIME_CLASS(CPartDocument)), 0);
    int selected = 0;
    for (int i = 0; i < box.GetCount(); ++i) selected += box.GetSel(i) ? 1 : 0;
    EXPECT_EQ(selected, 1);

    // A refusal by the other instance becomes the result of the call.
    m_otherInstanceAccepts = false;
    EXPECT_FALSE(EditLibraryPart(Parts(), "SOLO", CString(m_library), "", nullptr));
}

TEST_F(LibraryEditingTest, BlocksOpenAsNativeDesignsOrAreReportedByName) {
    const std::string block = Touch("blocks/amp.sbk");
    StoreFolders("Libraries\\BlockFiles", {Path("blocks")});
    m_technologyFiles = {block};
    // The bare name is enough: folder and extension come from the block file list.
    EXPECT_TRUE(EditBlockInLibrary("amp"));
    EXPECT_EQ(m_opened, std::vector<std::string>{"native " + block});

    EXPECT_FALSE(EditBlockInLibrary("missing"));
    EXPECT_EQ(m_messages, std::vector<std::string>{"Block 'missing' not found."});
}

TEST_F(LibraryEditingTest, FormatFilesInAnyLetterCaseAskTheHostForTheirEditor) {
    struct Case {
        const char* file;
        bool accepted;
    };
    StoreFolders("Libraries\\FormatFiles", {Path("formats")});
    for (const Case& c : {Case{"formats/report.rff", true}, Case{"formats/REPORT.RFF", true}, Case{"formats/report.txt", false}}) {
        SCOPED_TRACE(c.file);
        // Drops the requests of the previous case, so each case is compared with its own.
        m_host->Clear();
        CFilePath path(CString(Touch(c.file)));
        EXPECT_EQ(EditFormatFile(path), c.accepted);
        EXPECT_EQ(m_host->Requests(), c.accepted ? std::vector<std::string>{"post 20129"} : std::vector<std::string>{});
        // An accepted file also becomes the default format file, in the case it was given.
        if (c.accepted) EXPECT_EQ(CLibraryInfo::GetDefaultFormatFile(3).str(), Path(c.file));
    }
}

} // namespace
