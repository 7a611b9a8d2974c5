/*
 * Runs STEP and IGES export jobs from start to finish with scripted user actions in place of a
 * person at the options dialog. A test builds a small design, installs a DialogScript and calls
 * Run; the job opens its dialog, the script fills and ends it, and the test then looks at the
 * returned state, the files on disk, the last error and the stored settings. The dialog runner,
 * window factory, file dialog handler and event listeners are process-wide, so whatever a test
 * installs has to be taken out again before it ends. Lengths in the design and the settings count
 * 100000 units to the millimetre.
 */
#include "ModelFixture.h"

#include "stepexchange/export/CExportSTEP.h"
#include "stepexchange/export/CExportSTEPDialog.h"
#include "platform/bexhale/CMEFileDialog.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/stannard/CProgressWindow.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CEvt.h"

#include <Standard_Failure.hxx>

#include <filesystem>
#include <functional>
#include <new>

namespace {

using D = CExportSTEPDialog;

// Plays the user's actions on the options dialog of every job run while it
// lives.
class DialogScript {
public:
    using Actions = std::function<void(CDialog&)>;
    // The actions are copied into the runner, but what they capture by reference is not, so those
    // variables must outlive the script. The runner that was in force is kept for the destructor.
    explicit DialogScript(Actions actions) {
        m_previous = CDialog::SetRunner([actions](CDialog& dialog) -> INT_PTR {
            // A dialog that fails to open gives -1 and the actions are not played.
            if (!dialog.Open()) return -1;
            actions(dialog);
            // Actions may leave the dialog open, as when OK is refused. Ending it with IDCANCEL
            // here gives the job a result to go on with.
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
            dialog.Close();
            return dialog.GetResult();
        });
    }
    // Each script puts back the runner it found, so nested scripts have to be destroyed in the
    // reverse order of their making, as scopes do.
    ~DialogScript() { CDialog::SetRunner(m_previous); }

private:
    CDialog::Runner m_previous;
};

void Click(CDialog& dialog, int id) {
    auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(id));
    // The fatal assertion leaves only this helper, before the null button is used; the calling
    // script carries on with its next action.
    ASSERT_NE(button, nullptr) << id;
    button->Click();
}

void TypeFile(CDialog& dialog, const std::string& path) {
    dialog.SetDlgItemText(D::kFileName, CString(path.c_str()));
}

int Stored(const char* name) {
    int value = -1;
    // The value starts at -1, which none of the tests here store, so a setting that was not read
    // cannot pass for a stored 0.
    CAppRegistry("STEP").GetValue(name, value);
    return value;
}

class ExportJobTest : public ModelFixture {
protected:
    std::unique_ptr<CPcbDesign> SmallBoard(const std::string& path = "") {
        DesignBuilder b;
        // The hole has a diameter of 1 mm and lies well inside the 20 x 10 mm outline, so it
        // touches no edge.
        b.Board(DesignBuilder::Rect(0, 0, 20 * kMm, 10 * kMm)).Hole(5 * kMm, 5 * kMm, kMm);
        return b.Build(path);
    }
};

TEST_F(ExportJobTest, OutputWritesStepAndIgesThatReadBack) {
    // The volume and the face count below include the drilled hole, so its output is switched on
    // before the job reads its settings.
    CAppRegistry("STEP").SetValue("OutputMountingDrillHoles", 1);
    auto design = SmallBoard();
    for (bool iges : {false, true}) {
        SCOPED_TRACE(iges ? "IGES" : "STEP");
        const std::string out = m_folder / (iges ? "board.igs" : "board.stp");
        DialogScript script([&](CDialog& d) {
            TypeFile(d, out);
            d.SetDlgItemText(D::kThickness, "1.6mm");
            Click(d, IDOK);
        });
        std::unique_ptr<CExportJob> job;
        if (iges) job = std::make_unique<CExportIGES>(design.get());
        else job = std::make_unique<CExportSTEP>(design.get());
        // The script plays inside Run, so the file name and thickness it types are in place before
        // anything is written.
        EXPECT_EQ(job->Run(), CExportJob::kWritten);
        EXPECT_EQ(job->GetOutputPath().str(), out);
        const SolidFacts f = FactsOf(iges ? ReadIGES(out) : ReadSTEP(out));
        // The hole is a cylinder of radius 0.5 mm through 1.6 mm: pi * 0.25 * 1.6 = 1.257 mm3. The
        // plate of 320 mm3 should therefore come back as about 318.743 mm3.
        const double hole = 3.14159265358979323846 * 0.25 * 1.6;
        // IGES carries faces; its read-back is a shell, not a solid.
        if (!iges) { EXPECT_NEAR(f.volume, 20 * 10 * 1.6 - hole, 1e-3); }
        // Top, bottom, four sides and the wall of the hole make seven.
        EXPECT_EQ(f.faces, 7);
        // The board's top lies at z = 0 and its thickness goes downwards, so the lowest point is
        // at -1.6 mm.
        EXPECT_NEAR(f.box[2], -1.6, 1e-6);
    }
}

TEST_F(ExportJobTest, FailedWritesLeaveTheTargetAndNameIt) {
    auto design = SmallBoard();
    const std::string existing = m_folder / "existing.stp";
    // Neither run below writes to this file. It is a bystander whose content must survive, and the
    // one regular file that the count at the end expects.
    ScratchFolder::WriteFile(existing, "old");
    const std::string folder = m_folder / "folder.stp";
    std::filesystem::create_directory(folder);
    const std::string missing = m_folder / "missing/board.stp";
    // Two targets that cannot be written: one name is taken by a directory, the other lies in a
    // folder that does not exist.
    for (const std::string& out : {folder, missing}) {
        SCOPED_TRACE(out);
        DialogScript script([&](CDialog& d) {
            TypeFile(d, out);
            Click(d, IDOK);
        });
        // Without this, the text left by the first target could be mistaken for that of the
        // second.
        CAppError::ClearLastError();
        CExportSTEP job(design.get());
        EXPECT_EQ(job.Run(), CExportJob::kFailed);
        EXPECT_NE(CAppError::GetLastErrorText().str().find(out), std::string::npos) << CAppError::GetLastErrorText().str();
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(ScratchFolder::ReadFile(existing), "old");
    // No temporary file stays behind.
    int files = 0;
    // Each entry adds 1 if it is a regular file and 0 if not, so the directory folder.stp does not
    // count and a leftover beside the targets would raise the sum above 1.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// A generator that fails as the kernel or the memory can.
class FailingGenerator : public CGenerateOCC {
public:
    FailingGenerator(CDesign* design, int kind) : CGenerateOCC(design), m_kind(kind) {}
    // The message is set before the throw, so the job fails in the middle of a named step. Kind 0
    // throws the kernel's exception type, 1 the one for lack of memory, and any other value a
    // plain runtime error.
    void OnProcess() override {
        SetMessage2("Board and Holes");
        if (m_kind == 0) throw Standard_Failure("BRep_API: command not done");
        if (m_kind == 1) throw std::bad_alloc();
        throw std::runtime_error("something else");
    }

private:
    int m_kind;
};

class FailingExport : public CExportSTEP {
public:
    FailingExport(CDesign* design, int kind) : CExportSTEP(design), m_kind(kind) {}

protected:
    // Only the generator is exchanged; the dialog, the error handling and the writing remain those
    // of CExportSTEP, which is what the test is after.
    std::unique_ptr<CGenerateOCC> MakeGenerator(CDesign* design) override {
        return std::make_unique<FailingGenerator>(design, m_kind);
    }

private:
    int m_kind;
};

TEST_F(ExportJobTest, KernelExceptionsAndLackOfMemoryFailTheJobWithAMessage) {
    auto design = SmallBoard();
    const std::string out = m_folder / "board.stp";
    // Kinds 0 and 2 must show the text carried by the exception itself, while a failed allocation
    // is reported in fixed words.
    const struct {
        int kind;
        const char* message;
    } cases[] = {{0, "BRep_API: command not done"}, {1, "Out of memory"}, {2, "something else"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        DialogScript script([&](CDialog& d) {
            TypeFile(d, out);
            Click(d, IDOK);
        });
        FailingExport job(design.get(), c.kind);
        EXPECT_EQ(job.Run(), CExportJob::kFailed);
        const std::string text = CAppError::GetLastErrorText().str();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // Besides the cause, the message has to name the stage of the job that failed.
        EXPECT_NE(text.find("Generating Data"), std::string::npos) << text;
    }
    // All three runs aim at the same path, so one check after the loop covers them: a failed
    // generation must not leave an output file.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A progress window whose stop button is pressed once the board's outline
// is made (its first bar at 1): the next poll comes from the boolean.
class StoppingWindow : public CProgressWindow {
public:
    // The counter belongs to the test because the window is handed over as a unique_ptr and the
    // test keeps no pointer to it.
    explicit StoppingWindow(int& polls) : m_polls(polls) {}
    void Show(int) override {}
    void Hide() override {}
    void SetTitle(const CString&) override {}
    void SetRange(int, int, int) override {}
    // Arming is permanent: the old value is or-ed in, so a later reset of the bar does not disarm
    // it. Position 0 of bar 0 or any position of another bar does nothing; position 1 of bar 0
    // arms.
    void SetPos(int bar, int position) override { m_armed = m_armed || (bar == 0 && position >= 1); }
    void SetMessage(int, const CString&) override {}
    bool PollCancel() override {
        // Only polls answered with a stop are counted, so a count of at least 1 shows that the job
        // asked again after the outline was made.
        if (m_armed) ++m_polls;
        return m_armed;
    }

private:
    int& m_polls;
    bool m_armed = false;
};

TEST_F(ExportJobTest, StopDuringTheBooleanCancelsWithoutAMessage) {
    CAppRegistry("STEP").SetValue("OutputMountingDrillHoles", 1);
    DesignBuilder b;
    // The loops add 20 columns of 10 pairs, 400 holes in all, with x from 3 to 98 mm. The two
    // centres of a pair are 0.5 mm apart at a diameter of 1 mm, so they overlap.
    b.Board(DesignBuilder::Rect(0, 0, 100 * kMm, 100 * kMm));
    // Pairs of holes that meet: they go to the boolean, not into the face.
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 10; ++j)
            b.Hole((3 + 5 * i) * kMm, (3 + 10 * j) * kMm, kMm).Hole((3 + 5 * i) * kMm, (3 + 10 * j) * kMm + kMm / 2, kMm);
    auto design = b.Build();
    const std::string out = m_folder / "board.stp";
    int polls = 0;
    auto previous = CProgressDialog::SetWindowFactory([&](CProgressDialog& job) -> std::unique_ptr<CProgressWindow> {
        // The stopping window is meant for the generator alone; for any other progress job the
        // factory returns null.
        if (!dynamic_cast<CGenerateOCC*>(&job)) return nullptr;
        return std::make_unique<StoppingWindow>(polls);
    });
    DialogScript script([&](CDialog& d) {
        TypeFile(d, out);
        Click(d, IDOK);
    });
    CAppError::ClearLastError();
    CExportSTEP job(design.get());
    EXPECT_EQ(job.Run(), CExportJob::kCancelled);
    // The factory refers to the local counter, so it must be replaced before the test returns. The
    // check above is a non-fatal EXPECT, so a failure there still reaches this line.
    CProgressDialog::SetWindowFactory(previous);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_GE(polls, 1);
}

TEST_F(ExportJobTest, OptionsDialogCases) {
    struct Case {
        const char* name;
        std::function<void()> store;         // the settings before
        std::function<void(CDialog&)> play;  // the user's actions
        // This is kWritten in all three cases although no file appears: one script presses
        // Preview, one presses Cancel and one leaves the dialog to be cancelled by DialogScript.
        int result;                          // of the job
        std::function<void(const CExportSTEPDialog&)> check;
    };
    const std::string out = m_folder / "preview.stp";
    const Case cases[] = {
        {"advanced off clears and disables the advanced outputs",
         [] {
             CAppRegistry("STEP").SetValue("OutputPads", 1);
             CAppRegistry("STEP").SetValue("OutputMountingDrillHoles", 1);
         },
         [&](CDialog& d) {
             // Pads was stored as 1, but without Advanced the dialog shows it cleared. The drill
             // holes do not depend on Advanced and keep their 1.
             EXPECT_EQ(d.IsDlgButtonChecked(D::kPads), 0);
             EXPECT_FALSE(d.GetDlgItem(D::kPads)->IsWindowEnabled());
             EXPECT_FALSE(d.GetDlgItem(D::kSolidWorks)->IsWindowEnabled());
             EXPECT_EQ(d.IsDlgButtonChecked(D::kMountingDrillHoles), 1);
             TypeFile(d, out);
             // Preview stores what the dialog shows, so the stored 1 for pads turns into 0.
             Click(d, D::kPreviewButton);
         },
         CExportJob::kWritten,
         [](const CExportSTEPDialog&) {
             EXPECT_EQ(Stored("OutputPads"), 0);
             EXPECT_EQ(Stored("OutputMountingDrillHoles"), 1);
         }},
        {"advanced on keeps them and turning it off clears them",
         [] {
             CAppRegistry("STEP").SetValue("OutputPads", 1);
             CAppRegistry("STEP").SetValue("Advanced", 1);
         },
         [&](CDialog& d) {
             EXPECT_EQ(d.IsDlgButtonChecked(D::kPads), 1);
             EXPECT_TRUE(d.GetDlgItem(D::kPads)->IsWindowEnabled());
             // Advanced starts checked from the stored setting, so this click turns it off.
             Click(d, D::kAdvanced);
             EXPECT_EQ(d.IsDlgButtonChecked(D::kPads), 0);
             EXPECT_FALSE(d.GetDlgItem(D::kPads)->IsWindowEnabled());
             // Cancel drops the cleared box; the stored value is still 1 afterwards.
             Click(d, IDCANCEL);
         },
         CExportJob::kWritten,
         [](const CExportSTEPDialog&) { EXPECT_EQ(Stored("OutputPads"), 1); }},
        {"a bad thickness keeps the dialog open and stores nothing",
         [] { CAppRegistry("STEP").SetValue("BoardThickness", 5000); },
         [&](CDialog& d) {
             // 5000 units divided by 100000 per millimetre are shown as 0.05mm.
             EXPECT_EQ(d.GetDlgItemText(D::kThickness).str(), "0.05mm");
             d.SetDlgItemText(D::kThickness, "thick");
             Click(d, IDOK);
             EXPECT_FALSE(d.IsEnded());
         },
         CExportJob::kWritten,
         [](const CExportSTEPDialog&) { EXPECT_EQ(Stored("BoardThickness"), 5000); }},
    };
    auto design = SmallBoard(m_folder / "Boards/My Board.PCB");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is emptied before the case stores its own values, or settings such as Advanced
        // from the case before would carry over.
        CAppRegistry("STEP").DeleteKey();
        c.store();
        MessageCapture messages;
        DialogScript script(c.play);
        CExportSTEP job(design.get());
        EXPECT_EQ(job.Run(), c.result);
        // The job still holds its dialog after Run, so the check has to come while the job is
        // alive.
        c.check(*job.GetOptionsDialog());
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(ExportJobTest, PreviewStoresTheOptionsAndSendsTheEvent) {
    auto design = SmallBoard();
    std::vector<CEvtMessage> events;
    const int listener = CEvt::AddListener([&](const CEvtMessage& m) {
        events.push_back(m);
        return true;
    });
    DialogScript script([&](CDialog& d) {
        d.SetDlgItemText(D::kThickness, "1mm");
        Click(d, D::kPreviewButton);
    });
    MessageCapture messages;
    CExportSTEP job(design.get());
    EXPECT_EQ(job.Run(), CExportJob::kWritten);
    // The listener appends to the local vector and so must go before the vector does.
    CEvt::RemoveListener(listener);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name.str(), "STEPPreview");
    EXPECT_EQ(events[0].value2, 0);
    // The typed 1mm is stored in design units, which shows that Preview saves the options as well
    // as sending the event.
    EXPECT_EQ(Stored("BoardThickness"), 100000);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(ExportJobTest, ProposedNameAndThicknessFromTheStack) {
    DesignBuilder stacked;
    // Copper of 3500 on both sides of a core of 153000 gives 160000 units, the expected 1.6 mm.
    stacked.Stack(3500, 153000);
    auto withStack = stacked.Build(m_folder / "Boards/My Board.PCB");
    auto without = DesignBuilder().Build(m_folder / "Boards/My Board.PCB");
    // 200000 units are 2 mm. The design with a stack must ignore this value, the one without must
    // use it.
    CAppRegistry("STEP").SetValue("BoardThickness", 200000);
    const struct {
        const char* name;
        CDesign* design;
        bool iges;
        // The proposal keeps the design's folder as it is, puts the file name in lower case and
        // exchanges the extension for that of the format.
        const char* file;
        const char* thickness;
        const char* label;
    } cases[] = {
        {"STEP, stack of 1.6 mm", withStack.get(), false, "Boards/my board.stp", "1.6mm", "&STEP Filename:"},
        {"IGES, no stack: the stored thickness", without.get(), true, "Boards/my board.igs", "2mm", "&IGES Filename:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CExportSTEPDialog dialog(c.design);
        // The format is chosen before Open because the name and label are checked as Open leaves
        // them.
        dialog.SetIGES(c.iges);
        ASSERT_TRUE(dialog.Open());
        EXPECT_EQ(dialog.GetDlgItemText(D::kFileName).str(), m_folder / c.file);
        EXPECT_EQ(dialog.GetDlgItemText(D::kThickness).str(), c.thickness);
        EXPECT_EQ(dialog.GetDlgItemText(D::kFileNameLabel).str(), c.label);
        dialog.EndDialog(IDCANCEL);
        dialog.Close();
    }
}

TEST_F(ExportJobTest, BrowseTakesTheChosenPath) {
    auto design = SmallBoard();
    CString filter;
    auto previous = CMEFileDialog::SetHandler([&](const CMEFileDialog& dialog) {
        // The filter is copied out because the dialog is only lent to the handler, and the check
        // follows after the click.
        filter = dialog.GetFilter();
        EXPECT_FALSE(dialog.IsOpen());
        return CString("/somewhere/chosen.stp");
    });
    CExportSTEPDialog dialog(design.get());
    ASSERT_TRUE(dialog.Open());
    Click(dialog, D::kBrowse);
    EXPECT_EQ(dialog.GetDlgItemText(D::kFileName).str(), "/somewhere/chosen.stp");
    EXPECT_NE(filter.str().find("STEP files"), std::string::npos) << filter.str();
    dialog.EndDialog(IDCANCEL);
    dialog.Close();
    // The handler writes to the local filter string, so it may not stay installed after the test.
    CMEFileDialog::SetHandler(previous);
}

} // namespace
