// The interactive export: the transfer dialog played headless through the
// dialog runner, then one job per chosen file.

#include "padstranslator/dialog/CTransferDialog.h"
#include "padstranslator/tests/ExportFixture.h"
#include "padstranslator/tests/ProjectFixture.h"
#include "padstranslator/tests/TransferPickers.h"

#include "platform/corlow/CDesign.h"
#include "platform/mfc/CButton.h"

#include <filesystem>
#include <functional>

namespace {

// Plays the user's clicks on the transfer dialog of the next DoModal.
class PlayedDialog {
public:
    // Puts a runner in place of the current one and keeps the old one for the destructor. The
    // runner captures this to count calls, so the object has to stay at one address while it is
    // installed, which is why copying is deleted below.
    explicit PlayedDialog(std::function<void(CDialog&)> clicks) {
        m_previous = CDialog::SetRunner([this, clicks = std::move(clicks)](CDialog& dialog) -> INT_PTR {
            // Counted before the dialog opens, so shown says how often a dialog was asked for,
            // even when opening it failed.
            ++shown;
            if (!dialog.Open()) return -1;
            clicks(dialog);
            // Clicks may leave the dialog open, for instance a click on a disabled OK. Ending it
            // as cancelled gives such a run a definite result instead of an unset one.
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
            dialog.Close();
            return dialog.GetResult();
        });
    }
    // Hands the previous runner back. Two of these objects alive at once have to be destroyed in
    // reverse order, or the wrong runner stays installed.
    ~PlayedDialog() { CDialog::SetRunner(std::move(m_previous)); }
    PlayedDialog(const PlayedDialog&) = delete;
    PlayedDialog& operator=(const PlayedDialog&) = delete;
    int shown = 0;

private:
    CDialog::Runner m_previous;
};

// An id that is missing or belongs to something other than a button is passed over in silence. A
// wrong id therefore shows up only as a run that lacks the expected effect.
void ClickButton(CDialog& dialog, int id) {
    if (auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(id))) button->Click();
}

// The result starts at -1, which differs from the 2 of a completed run and the 0 of a cancelled or
// failed one.
struct BatchRun {
    int result = -1;
    std::vector<merrowby::JobMessage> messages;
};

// An interactive export of the host's design, the dialog played as given.
BatchRun RunInteractive(CDesign* design, const std::function<void(CDialog&)>& clicks, int* shown = nullptr) {
    // Declared first and so destroyed last, after the exporter and the played dialog. The messages
    // are copied into the result while the object still lives.
    ReportedMessages messages;
    PlayedDialog played(clicks);
    CExportPads exporter;
    BatchRun run;
    // Start shows the dialog through the runner and also runs the jobs, so the result, the
    // messages and the dialog count can all be read as soon as it returns.
    run.result = exporter.Start("host.pcb", design);
    run.messages = messages.All();
    if (shown) *shown = played.shown;
    return run;
}

// The clicks of a user who picks the type and sources, maybe a target
// folder, and presses OK.
std::function<void(CDialog&)> Choose(ScriptedPickers& pickers, int typeButton, std::vector<CString> sources,
                                     const std::string& folder) {
    // The sources and the folder are captured by value because the parameters are gone when the
    // clicks are played. The pickers are captured by reference and have to outlive the returned
    // function.
    return [&pickers, typeButton, sources, folder](CDialog& dialog) {
        ClickButton(dialog, typeButton);
        // The answer has to be ready before the click, since the browse button asks the picker
        // during the click itself.
        pickers.files = sources;
        ClickButton(dialog, CTransferDialog::kBrowseSource);
        // An empty folder skips the second browse, so the target that the dialog proposes by
        // itself stays in force.
        if (!folder.empty()) {
            pickers.folder = folder;
            ClickButton(dialog, CTransferDialog::kBrowseTarget);
        }
        ClickButton(dialog, IDOK);
    };
}

TEST(BatchExport, EverySourceIsWrittenIntoTheChosenFolder) {
    ScriptedPickers pickers;
    ScratchFolder out;
    CPcbDesign host;
    const BatchRun run = RunInteractive(&host, Choose(pickers, CTransferDialog::kComponentLibraries,
                                                      {OrliskTestData("demo.cml"), OrliskTestData("demo.cml")},
                                                      out.Path().string()));
    // 2 stands for a run in which the jobs completed; cancelled and failed runs give 0 in the
    // tests below.
    EXPECT_EQ(run.result, 2);
    EXPECT_TRUE(run.messages.empty());
    // The host's PCB design is the export's design until a design writer
    // runs: signal pins take the form of a PCB design's part types.
    const std::string written = ScratchFolder::ReadFile(out / "demo.p");
    // The cut is made before the line feed, so the carriage return of the CR LF line end is still
    // part of the expected text.
    EXPECT_EQ(written.substr(0, written.find('\n')), "7400 DIP14:SO14 I VOR_U 2 4 2 0 0\r");
    EXPECT_NE(written.find("SIGPIN 7 50 GND\r\n"), std::string::npos);
    // The closing line has 32 characters and a CR LF, 34 in all. An output shorter than that would
    // make the start position wrap around and substr throw.
    EXPECT_EQ(written.substr(written.size() - 34), "*END*       OF ASCII OUTPUT FILE\r\n");
    // Both sources are the same file and lead to the same name demo.p, so one entry is right for
    // two sources. A leftover working file would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.Path()), {}), 1);
}

TEST(BatchExport, OneSourceGoesToTheTargetAsShown) {
    ScriptedPickers pickers;
    ScratchFolder out;
    // The board is copied into the scratch folder because no target folder is chosen: the output
    // then lands beside its source, and the test data folder stays untouched.
    const std::string source = out / "board.pcb";
    ScratchFolder::WriteFile(source, ScratchFolder::ReadFile(OrliskTestData("ecc83_board.json")));
    CPcbDesign host;
    const BatchRun run = RunInteractive(&host, Choose(pickers, CTransferDialog::kPcbDesigns, {CString(source)}, ""));
    EXPECT_EQ(run.result, 2);
    EXPECT_EQ(ScratchFolder::ReadFile(out / "board.asc"), ScratchFolder::ReadFile(OrliskTestData("ecc83_board.asc")));
}

TEST(BatchExport, CancelOrNothingChosenWritesNothing) {
    ScriptedPickers pickers;
    CPcbDesign host;
    int shown = 0;
    EXPECT_EQ(RunInteractive(&host, [](CDialog& dialog) { ClickButton(dialog, IDCANCEL); }, &shown).result, 0);
    // One dialog was asked for, so the 0 above comes from the Cancel click and not from an export
    // that gave up before showing it.
    EXPECT_EQ(shown, 1);
    // OK stays disabled without a source: the click does nothing.
    EXPECT_EQ(RunInteractive(&host, [](CDialog& dialog) { ClickButton(dialog, IDOK); }).result, 0);
    // The batch with an empty list.
    CTransferChoices choices;
    // The choices are filled in by hand because the dialog does not let an empty source list
    // through OK. RunBatch then has no job to run, and the result stays 0 without a message.
    choices.several = true;
    choices.itemType = ExportPartLibrary;
    ReportedMessages messages;
    CExportPads exporter;
    exporter.RunBatch(choices);
    EXPECT_EQ(exporter.GetResult(), 0);
    EXPECT_TRUE(messages.All().empty());
}

TEST(BatchExport, AFailedJobFailsTheRunWhateverComesAfterIt) {
    ScriptedPickers pickers;
    ScratchFolder out;
    const std::string missing = out / "missing.cml";
    const std::string good = OrliskTestData("demo.cml");
    // The missing file comes first in one round and last in the other. The first round shows that
    // a later success does not cover up the failure, the second that an earlier success does not
    // either.
    for (const auto& sources : {std::vector<CString>{CString(missing), CString(good)},
                                std::vector<CString>{CString(good), CString(missing)}}) {
        CPcbDesign host;
        const BatchRun run = RunInteractive(&host, Choose(pickers, CTransferDialog::kComponentLibraries, sources,
                                                          out.Path().string()));
        EXPECT_EQ(run.result, 0);
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0].id, 11214u);
        // The good file is written all the same.
        EXPECT_TRUE(std::filesystem::exists(out / "demo.p"));
        // Without this the file from the first round would satisfy the exists check of the second,
        // even if nothing had been written then.
        std::filesystem::remove(out / "demo.p");
    }
}

TEST(BatchExport, ATargetThatCannotBeCreatedFailsTheRunOnce) {
    ScriptedPickers pickers;
    ScratchFolder out;
    CPcbDesign host;
    const BatchRun run = RunInteractive(
        &host, Choose(pickers, CTransferDialog::kComponentLibraries,
                      {CString(OrliskTestData("demo.cml")), CString(OrliskTestData("demo.psl"))},
                      out / "no/such/folder"));
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.messages.size(), 2u);
    EXPECT_EQ(run.messages[0].id, 11215u);
}

TEST(BatchExport, AProjectIsExportedWhole) {
    ScriptedPickers pickers;
    ProjectFolder project(ProjectFolder::TwoBoardsThreeSheets());
    ScratchFolder out;
    CPcbDesign host;
    const BatchRun run = RunInteractive(
        &host, Choose(pickers, CTransferDialog::kProjects, {CString(project.ProjectPath())}, out.Path().string()));
    EXPECT_EQ(run.result, 2);
    EXPECT_TRUE(run.messages.empty());
    // One chosen project fans out into several files: an .asc for each of the two boards and a
    // single job.txt.
    for (const char* name : {"board1.asc", "board2.asc", "job.txt"})
        EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
}

} // namespace
