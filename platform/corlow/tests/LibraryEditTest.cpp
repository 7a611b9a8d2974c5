// Library documents opened to be changed: items replaced in place, groups,
// removal, saving whole, and the frame geometry of editor designs.

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/DesignFrame.h"
#include "platform/corlow/Libraries.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/mfc/MessageBox.h"
#include "platform/wistram/CAppError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Gives each test a scratch folder of its own together with helpers to write and read raw files.
// Comparing the raw text shows whether a library touched its file, without relying on the
// library's own answers.
class LibraryEdit : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = m_folder / name;
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        // Stream buffer iterators keep white space, so two results are equal only if the texts
        // agree to the last blank. A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ScratchFolder m_folder;
};

TEST_F(LibraryEdit, PartsAreReplacedInPlaceAndTheFileIsWrittenOnSave) {
    const std::string path = Write("p.plb", R"({"kind": "parts", "items": [{"name": "A", "group": "G"},
        {"name": "B"}, {"name": "C", "group": "G"}, {"name": "D", "group": "H"}]})");
    CPartLibrary* library = CPartLibrary::Open(CString(path));
    ASSERT_NE(library, nullptr);
    const std::string before = Read(path);

    // The lower-case name is deliberate. Names are matched without regard to case, so this
    // replaces "B" instead of adding a fifth part, and the new spelling is what is stored.
    CPart b("b");
    b.SetVersion(5);
    ASSERT_TRUE(library->Write(&b, false, nullptr));
    EXPECT_EQ(Read(path), before) << "nothing is written before the save";
    EXPECT_TRUE(library->IsModified());
    int pos = 0;
    std::vector<std::string> groups;
    // An empty name ends the walk. A and C share group G, which is listed once, and B has no group
    // and adds nothing.
    for (CString g = library->FirstGroup(pos); !g.IsEmpty(); g = library->NextGroup(pos)) groups.push_back(g.str());
    EXPECT_EQ(groups, (std::vector<std::string>{"G", "H"}));

    // A part cannot be both schematic-only and PCB-only. The refused write leaves its reason in
    // CAppError, and the "A" already in the library keeps its group, as the reopened file shows.
    CPart bad("A");
    bad.SetScmOnly(true);
    bad.SetPcbOnly(true);
    EXPECT_FALSE(library->Write(&bad, false, nullptr));
    EXPECT_NE(CAppError::GetLastErrorText().Find("\"A\" cannot be written"), -1);
    EXPECT_TRUE(library->Delete("c"));
    // The first call already removed the part, so the second finds nothing and says so.
    EXPECT_FALSE(library->Delete("c"));
    EXPECT_TRUE(library->Contains("D"));
    EXPECT_EQ(library->GetGroupNameForPart("D").str(), "H");
    ASSERT_TRUE(library->Save());
    library->OnCloseDocument();

    CPartLibrary* again = CPartLibrary::OpenReadOnly(CString(path));
    ASSERT_NE(again, nullptr);
    // Read hands over a part that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CPart> read(again->Read("B", false));
    EXPECT_EQ(read->GetName().str(), "b");
    EXPECT_EQ(read->GetVersion(), 5);
    EXPECT_EQ(again->GetGroupNameForPart("A").str(), "G");
    EXPECT_FALSE(again->Contains("C"));
    again->OnCloseDocument();
}

TEST_F(LibraryEdit, ALibraryOpenedToReadIsNeverWritten) {
    const std::string path = Write("s.psl", R"({"kind": "pcb-symbols", "items": [{"name": "SO8"}]})");
    CSymbolLibrary* library = CSymbolLibrary::OpenReadOnly(CString(path));
    CPcbSymDesign symbol;
    symbol.SetName("NEW");
    // Opening for reading does succeed. The refusal comes at the first attempt to change
    // something.
    EXPECT_FALSE(library->Write(&symbol));
    library->OnCloseDocument();

    CSymbolLibrary* open = CSymbolLibrary::Open(CString(path));
    ASSERT_TRUE(open->Write(&symbol));
    int pos = 0;
    std::vector<std::string> names;
    for (CString n = open->FirstSymbolName(pos); !n.IsEmpty(); n = open->NextSymbolName(pos)) names.push_back(n.str());
    // A symbol with a new name goes to the end and leaves the existing order alone.
    EXPECT_EQ(names, (std::vector<std::string>{"SO8", "NEW"}));
    open->OnCloseDocument(); // saves
    CSymbolLibrary* again = CSymbolLibrary::OpenReadOnly(CString(path));
    EXPECT_TRUE(again->Contains("new"));
    again->OnCloseDocument();
}

TEST_F(LibraryEdit, AFailedSaveKeepsTheChangesAndClosingReportsIt) {
    // The library sits in a subfolder so that the test can take that folder away and make the save
    // fail while the scratch folder itself remains.
    const std::string path = Write("sub/p.plb", R"({"kind": "parts", "items": [{"name": "A"}]})");
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    CPartLibrary* library = CPartLibrary::Open(CString(path));
    ASSERT_NE(library, nullptr);
    CPart b("B");
    ASSERT_TRUE(library->Write(&b, false, nullptr));

    std::filesystem::remove_all(folder);
    EXPECT_FALSE(library->Save());
    EXPECT_NE(CAppError::GetLastErrorText().Find("was not saved"), -1) << CAppError::GetLastErrorText().str();
    EXPECT_TRUE(library->IsModified()) << "the changes are still to be written";

    std::filesystem::create_directories(folder);
    // With the folder back, the same changes are saved without being made again. This works
    // because the failed save left the library marked as modified.
    EXPECT_TRUE(library->Save());
    EXPECT_FALSE(library->IsModified());
    CPart c("C");
    ASSERT_TRUE(library->Write(&c, false, nullptr));
    std::filesystem::remove_all(folder);
    std::vector<std::string> shown;
    // Closing cannot return an error, so it reports through a message box. The handler collects
    // the text and answers IDOK in place of the user.
    MessageBoxHandler previous = SetMessageBoxHandler([&](const CString& text, UINT) {
        shown.push_back(text.str());
        return IDOK;
    });
    library->OnCloseDocument();
    // The handler refers to the local list, so it has to be taken out again before the test ends.
    SetMessageBoxHandler(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
}

TEST_F(LibraryEdit, ChangesStayInTheLibraryThatMadeThem) {
    const std::string path = Write("s.psl", R"({"kind": "pcb-symbols", "items": [{"name": "SO8"}]})");
    const std::string before = Read(path);
    CSymbolLibrary* reader = CSymbolLibrary::OpenReadOnly(CString(path));
    CSymbolLibrary* library = CSymbolLibrary::Open(CString(path));
    ASSERT_NE(library, nullptr);
    CPcbSymDesign symbol;
    symbol.SetName("NEW");
    ASSERT_TRUE(library->Write(&symbol));
    EXPECT_TRUE(library->Contains("NEW"));
    EXPECT_FALSE(reader->Contains("NEW")) << "a reader of the same file sees only what is saved";
    // Opened after the change but before any save, this reader must still get the content of the
    // file. Edits therefore may not reach content that other libraries of the same path use.
    CSymbolLibrary* later = CSymbolLibrary::OpenReadOnly(CString(path));
    EXPECT_FALSE(later->Contains("NEW"));

    // Closing a modified library saves it, so the changes have to be dropped first if the file is
    // to stay as it is.
    library->DiscardChanges();
    EXPECT_FALSE(library->IsModified());
    library->OnCloseDocument();
    EXPECT_EQ(Read(path), before) << "discarded changes are not written on close";
    reader->OnCloseDocument();
    later->OnCloseDocument();
}

TEST_F(LibraryEdit, FrameTurnsAreExactOnQuarterTurnsAndRoundOtherwise) {
    struct Case {
        const char* name;
        // Angles count 100000 to the degree and positive ones turn anticlockwise.
        int angle;
        CPoint expected;
    };
    const CPoint about(1000, 1000);
    // (1001, 1000) from the centre; turned by 30 degrees it is (366.89.., 1366.53..) from it.
    for (const Case& c : {Case{"quarter", 9000000, CPoint(0, 2001)}, Case{"half", 18000000, CPoint(-1, 0)},
                          Case{"three quarters", 27000000, CPoint(2000, -1)}, Case{"minus a quarter", -9000000, CPoint(2000, -1)},
                          Case{"30 degrees", 3000000, CPoint(1367, 2367)}}) {
        SCOPED_TRACE(c.name);
        CDesignFrame frame;
        frame.Drawing() = {{"1", CPoint(2001, 2000)}};
        frame.SetSymbolOriginPosition(CPoint(2001, 2000));
        // A quarter turn takes an offset (x, y) to (-y, x): (1001, 1000) becomes (-1000, 1001),
        // and adding the centre gives (0, 2001). The uneven offset would expose swapped axes or an
        // error of one unit. At 30 degrees the sums 1366.89 and 2366.53 round to 1367 and 2367.
        frame.RotateBy(c.angle, about);
        EXPECT_EQ(frame.Drawing()[0].position, c.expected);
        EXPECT_EQ(frame.FindOrigin(3)->GetPosition(), c.expected) << "origins turn with the drawing";
    }
    CDesignFrame frame;
    frame.Drawing() = {{"1", CPoint(3, -5)}};
    // Halving (3, -5) gives (1.5, -2.5), and both coordinates land on a half. Rounding by adding
    // 0.5 and taking the floor would turn -2.5 into -2.
    frame.Scale(0.5, CPoint(0, 0));
    EXPECT_EQ(frame.Drawing()[0].position, CPoint(2, -3)) << "halves round away from zero";
    // The mirror axis is the vertical line through the given point: x becomes 2 * 10 - 2 = 18 and
    // y stays.
    frame.Mirror(CPoint(10, 0));
    EXPECT_EQ(frame.Drawing()[0].position, CPoint(18, -3));
}

} // namespace
