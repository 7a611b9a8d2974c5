/*
 * Checks that the headless host writes display, send and post requests down in order, and that a
 * failed NewDocument leaves its reason in CAppError.
 */
#include "platform/mfc/WindowMessages.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CDocumentHost.h"
#include "platform/wistram/CTypedDocument.h"

#include <gtest/gtest.h>

namespace {

class PlainDocument : public CTypedDocument {};

TEST(DocumentHost, TheHeadlessHostRecordsDisplaysAndCommands) {
    auto host = std::make_shared<CHeadlessDocumentHost>();
    auto previous = CDocumentHost::Install(host);
    PlainDocument document;
    // The document lives on the stack, so nothing may delete it.
    document.m_bAutoDelete = false;
    document.SetDefaultFileName("Symbol");
    document.Display();
    document.SetPathName("/libs/a.psl", false);
    CDocumentHost::Get().SendCommand(document, 20009);
    EXPECT_TRUE(PostMessageA(WM_COMMAND, 20129, 0));
    // Only WM_COMMAND is taken; another message is refused and leaves no entry.
    EXPECT_FALSE(PostMessageA(WM_COMMAND + 1, 1, 0));
    // A document is named by its default file name until it has a path.
    EXPECT_EQ(host->Requests(), (std::vector<std::string>{"display Symbol", "send 20009 /libs/a.psl", "post 20129"}));
    CDocumentHost::Install(previous);
}

TEST(DocumentHost, NewDocumentOfAClassThatCannotBeMadeLeavesTheReason) {
    CTypedDocTemplate* plain = CTypedDocTemplate::Add(RUNTIME_CLASS(CTypedDocument), "\n\n\n\n");
    CAppError::ClearLastError();
    EXPECT_EQ(plain->NewDocument(true), nullptr);
    EXPECT_EQ(CAppError::GetLastErrorText().str(), "A new CTypedDocument document cannot be made.");
    CTypedDocTemplate::RemoveAll();
}

} // namespace
