/*
 * These tests check what a failed or cancelled import reports and leaves behind. Open writes a
 * small file, attaches the current design to the document and calls OpenDesign with a ready-made
 * handle for reader 1, so detection is skipped. Errors arrive through the global message listener
 * that MessageLog holds while it lives, and components read before the failure must still be in
 * the design.
 */
#include "protelimport/tests/StandInReaders.h"

#include "protelimport/entry/EntryPoints.h"

#include "platform/corlow/CDesign.h"
#include "platform/dovecrest/CImportDialog.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/mfc/MessageBox.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every message of the imports run while it lives.
class MessageLog {
public:
    // The listener captures this object's address, so the log must stay where it was constructed.
    MessageLog() : m_previous(SetImportMessageListener([this](const ImportMessage& m) { m_messages.push_back(m); })) {}
    ~MessageLog() { SetImportMessageListener(m_previous); }
    const std::vector<ImportMessage>& Messages() const { return m_messages; }

private:
    // Declared before m_previous on purpose: initialising m_previous installs the listener, and
    // the vector must exist by then.
    std::vector<ImportMessage> m_messages;
    ImportMessageListener m_previous;
};

class ReadFailures : public ::testing::Test {
protected:
    MerrowbyResult Open(const std::string& text) {
        m_path = m_folder / "board.pcb";
        ScratchFolder::WriteFile(m_path, text);
        // Attached on every call, because a test may have replaced m_design since the last one.
        m_document.SetDesign(m_design.get());
        void* handle = new int(1);
        MerrowbyResult result = OpenDesign(CString(m_path), &m_document, 0x4000, nullptr, handle);
        EXPECT_EQ(handle, nullptr);
        return result;
    }
    standin::Registered m_readers{1};
    ScratchFolder m_folder;
    std::string m_path;
    CPcbDocument m_document;
    std::unique_ptr<CPcbDesign> m_design = std::make_unique<CPcbDesign>();
};

TEST_F(ReadFailures, EveryFailureIsAnErrorNamingFileAndLine) {
    struct Case {
        const char* name;
        const char* failure;
        UINT id;
        const char* text; // a part of the message
    };
    // Only the reader's own error carries a message id; the three exceptions are reported with id
    // 0 and are recognised by their text.
    const Case cases[] = {
        {"reader's own error", "error", 21604, "Illegal Component Data."},
        {"invalid argument", "invalid", 0, "bad code"},
        {"out of memory", "nomemory", 0, "Out of memory."},
        {"file exception", "fileerror", 0, "board.pcb"},
    };
    for (const Case& c : cases) {
        MessageLog log;
        // With a new design per case, a count of 1 can only come from the R1 line of this run.
        m_design = std::make_unique<CPcbDesign>();
        const MerrowbyResult result = Open(std::string("CODE 1\ncomponent R1\nwarn\n\n") + c.failure + "\ncomponent R2\n");
        EXPECT_EQ(result, MerrowbyNone) << c.name;
        // What was read before stays.
        EXPECT_EQ(m_design->GetComponentCount(), 1) << c.name;
        // Stops the test when a message is absent, since the two entries are indexed below.
        ASSERT_EQ(log.Messages().size(), 2u) << c.name;
        const ImportMessage& warning = log.Messages()[0];
        EXPECT_EQ(warning.kind, ImportMessage::kWarning);
        EXPECT_EQ(warning.id, 21613u);
        EXPECT_EQ(warning.line, 3);
        EXPECT_EQ(warning.text, "Component \"R1\" already exists in design. Renamed as \"R1_1\".");
        const ImportMessage& error = log.Messages()[1];
        EXPECT_EQ(error.kind, ImportMessage::kError) << c.name;
        EXPECT_EQ(error.id, c.id) << c.name;
        EXPECT_EQ(error.file, m_path) << c.name;
        EXPECT_EQ(error.line, 5) << c.name;
        EXPECT_NE(error.text.Find(c.text), -1) << c.name << ": " << error.text.str();
    }
}

TEST_F(ReadFailures, AFileThatVanishedAfterDetectionIsReported) {
    MessageLog log;
    // Stands for a detection that had already chosen reader 1 before the file went away.
    void* handle = new int(1);
    const std::string missing = m_folder / "gone.pcb";
    EXPECT_EQ(OpenDesign(CString(missing), nullptr, 0x4000, nullptr, handle), MerrowbyNone);
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].kind, ImportMessage::kError);
    EXPECT_EQ(log.Messages()[0].file, missing);
}

// A stand-in with a create-design dialog.
class DialogReader : public standin::Reader {
public:
    using standin::Reader::Reader;
    CImportDialog* GetCreateDesignDialog(const CString& name) override {
        m_dialogName = name;
        return new CImportDialog(21601);
    }
    // Static because the reader is created inside OpenDesign, out of the test's reach.
    static inline CString m_dialogName;
};
CImport* MakeDialogReader(bool templateMode) {
    return new DialogReader(1, templateMode);
}

TEST_F(ReadFailures, ACancelledCreateDesignDialogReadsNothing) {
    ReaderRegistration registration(1, &MakeDialogReader);
    // The runner answers in place of a user. The earlier runner is kept so that the second half
    // can put it back.
    CImportDialog::Runner previous = CImportDialog::SetRunner([](CImportDialog& dialog) {
        EXPECT_EQ(dialog.GetTitleId(), 21601u);
        return IDCANCEL;
    });
    EXPECT_EQ(Open("CODE 1\ncomponent R1\n"), MerrowbyNone);
    EXPECT_EQ(m_design->GetComponentCount(), 0);
    // The dialog gets the file name without folder and extension: "board" from board.pcb.
    EXPECT_EQ(DialogReader::m_dialogName, "board");
    // Headless (no runner): the dialog is accepted and the file read.
    CImportDialog::SetRunner(previous);
    EXPECT_EQ(Open("CODE 1\ncomponent R1\n"), MerrowbyComplete);
    EXPECT_EQ(m_design->GetComponentCount(), 1);
}

} // namespace
