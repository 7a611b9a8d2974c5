// A host program in small: it loads the PADS translator by its file name,
// finds its entry points by their plain names and runs them on host
// library files, as the host does.

#include "platform/merrowby/ErrorReport.h"
#include "platform/mfc/StringTable.h"
#include "platform/mfc/Win32.h"
#include "platform/testing/HostLibrary.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Loads the translator library at run time and calls its entry points through function pointers,
// with no link-time tie to the code under test. Library gives the tests one shared handle, from
// which each looks up the function it needs. Written files are compared with golden files,
// reported errors are gathered by Messages, and the dialog is replaced by a runner that counts and
// cancels.
HINSTANCE Library() {
    // Loaded on the first call and kept for later ones. A failed load is kept too: the null handle
    // is returned again without another try.
    static HINSTANCE library = LoadLibrary(ORLISK_LIBRARY);
    return library;
}

using ExportThisFunction = int (*)(int, const CString&, const CString&);
using ValidateFunction = bool (*)(int, const CString&);

std::string Data(const std::string& name) {
    return std::string(ORLISK_TEST_DATA) + "/" + name;
}

// Collects the messages of the suite's error report.
class Messages {
public:
    // The handler holds a pointer to this object, so it must be removed before the object goes
    // away.
    Messages() {
        merrowby::SetMessageHandler([this](const merrowby::JobMessage& m) { m_messages.push_back(m); });
    }
    // Clears the handler instead of putting an earlier one back, so two of these must not be alive
    // at once.
    ~Messages() { merrowby::SetMessageHandler(nullptr); }
    const std::vector<merrowby::JobMessage>& All() const { return m_messages; }

private:
    std::vector<merrowby::JobMessage> m_messages;
};

TEST(OrliskHost, TheEntryPointsLoadByPlainNameAndNothingElseIsExported) {
    ASSERT_NE(Library(), nullptr) << GetLoadError().str();
    EXPECT_NE(GetProcAddress(Library(), "ExportThis"), nullptr);
    EXPECT_NE(GetProcAddress(Library(), "Validate"), nullptr);
    // The writers stay inside the plug-in.
    EXPECT_EQ(GetProcAddress(Library(), "_ZN11CExportPads15WritePartDecalER7CSymbol"), nullptr);
    // The string table is there while the plug-in is loaded.
    EXPECT_STREQ(FindStringResource(11208), "Exporting");
}

// Each kind is written into a scratch folder under the golden file's name and compared as whole
// text. The call must return 2 for all three kinds and report no message.
TEST(OrliskHost, ExportThisWritesEachLibraryKindAsItsGoldenFile) {
    auto exportThis = ExportOf<ExportThisFunction>(Library(), "ExportThis");
    ASSERT_NE(exportThis, nullptr);
    ScratchFolder folder;
    Messages messages;
    const struct {
        int type;
        const char* source;
        const char* golden;
    } cases[] = {{0, "demo.cml", "demo.p"}, {1, "demo.psl", "demo.d"}, {2, "demo.ssl", "demo.c"}};
    for (const auto& c : cases) {
        const std::string target = folder / c.golden;
        EXPECT_EQ(exportThis(c.type, CString(Data(c.source)), CString(target)), 2) << c.source;
        EXPECT_EQ(ScratchFolder::ReadFile(target), ScratchFolder::ReadFile(Data(c.golden))) << c.golden;
    }
    EXPECT_TRUE(messages.All().empty());
}

TEST(OrliskHost, ValidateAnswersWhetherTheSourceOpens) {
    auto validate = ExportOf<ValidateFunction>(Library(), "Validate");
    ASSERT_NE(validate, nullptr);
    Messages messages;
    EXPECT_TRUE(validate(0, CString(Data("demo.cml"))));
    EXPECT_TRUE(validate(1, CString(Data("demo.psl"))));
    EXPECT_TRUE(validate(2, CString(Data("demo.ssl"))));
    EXPECT_TRUE(messages.All().empty());
    // An item type that is refused answers false silently, while a source that cannot be opened
    // also reports a message. Checking for no messages in between ties the single one at the end
    // to the missing file.
    EXPECT_FALSE(validate(7, CString(Data("demo.cml"))));
    EXPECT_TRUE(messages.All().empty());
    EXPECT_FALSE(validate(0, CString(Data("missing.cml"))));
    ASSERT_EQ(messages.All().size(), 1u);
    EXPECT_EQ(messages.All()[0].id, 11214u);
}

} // namespace

#include "platform/corlow/CDesign.h"
#include "platform/mfc/CDialog.h"

namespace {

using ExportFunction = int (*)(const CString&, CObject*);

// The return value is 0 in all three calls, even when the dialog was opened and cancelled, so the
// count of dialogs shown is what tells the cases apart.
TEST(OrliskHost, ExportStartsOnlyForAPcbDesignAndShowsNothingOtherwise) {
    auto exportFunction = ExportOf<ExportFunction>(Library(), "Export");
    ASSERT_NE(exportFunction, nullptr);
    int shown = 0;
    // The runner refers to the local counter, so the previous one has to be put back before the
    // test returns.
    CDialog::Runner previous = CDialog::SetRunner([&shown](CDialog& dialog) -> INT_PTR {
        ++shown;
        return IDCANCEL;
    });
    CScmDesign sheet;
    EXPECT_EQ(exportFunction("sheet.sch", &sheet), 0);
    EXPECT_EQ(exportFunction("none", nullptr), 0);
    EXPECT_EQ(shown, 0);
    // A PCB design opens the transfer dialog; cancelled, nothing is written.
    CPcbDesign board;
    EXPECT_EQ(exportFunction("board.pcb", &board), 0);
    EXPECT_EQ(shown, 1);
    CDialog::SetRunner(std::move(previous));
}

} // namespace
