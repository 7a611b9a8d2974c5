// The progress job, the error report and the document opener of the older
// import framework.

#include "platform/merrowby/CImportDocument.h"
#include "platform/merrowby/CProgressDialog.h"
#include "platform/merrowby/ErrorReport.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"
#include "platform/mfc/SystemError.h"
#include "platform/wistram/CTypedDocument.h"

#include <gtest/gtest.h>

namespace {

// The second text has two inserts, so the tests can see that %1 and %2 are filled in order.
const StringResource kStrings[] = {{64001, "Working"}, {64002, "File %1 is %2."}};
const StringTableRegistration kRegistration(kStrings);

// Moves two steps of 1 and then, if asked, cancels. The throw comes last, so a cancelled run has
// still been counted.
class CountingJob : public merrowby::CProgressDialog {
public:
    int runs = 0;
    bool cancel = false;

protected:
    void OnProcess() override {
        ++runs;
        SetWindowText(64001);
        SetRange(13, 0, 0, 1);
        StepIt();
        StepIt();
        if (cancel) throw merrowby::CUserException();
    }
};

TEST(MerrowbyProgress, AJobRunsOnceWithoutAWindow) {
    CountingJob job;
    EXPECT_EQ(job.DoModal(), merrowby::CProgressDialog::kDone);
    EXPECT_EQ(job.runs, 1);
    EXPECT_EQ(job.GetTitle().str(), "Working");
    EXPECT_EQ(job.GetRange(), 13);
    EXPECT_EQ(job.GetPos(), 2);
    // The same object can run again, since DoModal sets the position back to 0 before the work
    // starts.
    job.cancel = true;
    EXPECT_EQ(job.DoModal(), merrowby::CProgressDialog::kCancelled);
}

TEST(MerrowbyErrors, MessagesGoToTheHandlerElseToAMessageBox) {
    std::vector<merrowby::JobMessage> seen;
    merrowby::SetMessageHandler([&](const merrowby::JobMessage& m) { seen.push_back(m); });
    merrowby::ReportError(64002, "a.txt:3", {"a.txt", "bad"});
    merrowby::ReportWarning(64002, "", {"b", "odd"});
    // The lambda refers to the local vector, so it is taken out before that goes away; the last
    // part of the test also needs the path without a handler.
    merrowby::SetMessageHandler(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, 64002u);
    EXPECT_EQ(seen[0].location.str(), "a.txt:3");
    EXPECT_EQ(seen[0].text.str(), "File a.txt is bad.");
    EXPECT_FALSE(seen[0].warning);
    EXPECT_TRUE(seen[1].warning);

    std::vector<std::string> boxes;
    auto previous = SetMessageBoxHandler([&](const CString& text, UINT) {
        boxes.push_back(text.str());
        return IDOK;
    });
    merrowby::ReportError(64002, "c.txt", {"c.txt", "gone"});
    SetMessageBoxHandler(std::move(previous));
    EXPECT_EQ(boxes, std::vector<std::string>{"c.txt: File c.txt is gone."});
}

TEST(MerrowbyImportDocument, TheFirstTemplateWithTheExtensionOpensTheFile) {
    // The filter extension is the fifth part of the string, parted by line breaks. One template
    // writes it with the dot and the other without, so both forms are tried.
    CTypedDocTemplate first(RUNTIME_CLASS(CDocument), "\n\n\nA (*.a)\n.a");
    CTypedDocTemplate second(RUNTIME_CLASS(COleDocument), "\n\n\nB (*.b)\nb");
    // Its filter extension is empty, so it has to be passed over although it stands first in the
    // lists.
    CTypedDocTemplate none(RUNTIME_CLASS(CTypedDocument), "\n\n\n\n");
    std::vector<CString> opened;
    auto open = [&](const char* tag) {
        // Records the opener's tag and the path and makes no document. Import therefore returns
        // null even on a match, and the checks rely on the recorded list instead.
        return [&opened, tag](const CTypedDocTemplate&, const CString& path) -> CDocument* {
            opened.push_back(CString(tag) + ":" + path);
            return nullptr;
        };
    };
    merrowby::CImportDocument::SetOpenFunction(RUNTIME_CLASS(CDocument), open("a"));
    merrowby::CImportDocument::SetOpenFunction(RUNTIME_CLASS(COleDocument), open("b"), true);
    merrowby::CImportDocument opener;
    // The path reaches the second template: "b" is read as ".b" and compared with ".B" without
    // regard to case.
    opener.Import("X.B", {&none, &first, &second}, nullptr, false, true);
    opener.Import("y.a", {&none, &first, &second}, nullptr, false, true);
    EXPECT_EQ(opener.Import("z.c", {&none, &first, &second}, nullptr, false, true), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Projects are not opened once that is turned off.
    opener.DisableOpeningProject();
    // This class was registered as a project, so the call must add nothing to the list.
    opener.Import("w.b", {&first, &second}, nullptr, false, true);
    // The registered lambdas refer to the local list and the registry is static, so they are
    // dropped before the test returns.
    merrowby::CImportDocument::Reset();
    EXPECT_EQ(opened, (std::vector<CString>{"b:X.B", "a:y.a"}));
}

} // namespace
