// The 3D preview without a display: the colours dialog, the mouse rules,
// finding, opening, titling and closing previews, the library panes'
// callback and the footprint preview. The views draw nothing here; what
// the kernel shows is tested under Xvfb (tests/x11).

#include "PreviewFixture.h"

#include "stepexchange/colours/CPreviewColours.h"
#include "stepexchange/colours/CPreviewColoursDialog.h"
#include "stepexchange/preview/COCCSTEPPreviewDoc.h"
#include "stepexchange/preview/COCCSTEPPreviewView.h"
#include "stepexchange/preview/COCCViewInput.h"
#include "stepexchange/preview/CSTEPPreviewFrame.h"
#include "stepexchange/preview/FootprintPreview.h"
#include "stepexchange/preview/PreviewDocuments.h"
#include "designbasics/designhelpers/CIOop.h"
#include "platform/brackwith/ZoomSettings.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/kestlow/CPreviewSTEPModel.h"
#include "platform/mfc/RegisteredMessages.h"
#include "platform/mfc/ViewMessages.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- The colours dialog -------------------------------------------------

// Plays the user's choices on the colours dialog: each pair picks the combo
// item of that text; solid toggles the check box; then OK or Cancel.
struct ColourChoice {
    // Takes the dialog's own constants such as kBoard, as Combo() expects them, not the number in
    // the registry's Colour_ names.
    int combo;
    // Has to be the full text of an item as the combo shows it, spaces included, since it is
    // looked up by exact match.
    const char* item;
};

// Runs the dialog without a user: the runner set here stands in for the modal loop, so DoModal
// returns what the lambda returns. Choices are applied in order, and a later one for the same
// combo wins.
INT_PTR PlayColoursDialog(const std::vector<ColourChoice>& choices, bool toggleSolid, bool ok) {
    // The lambda captures the parameters by reference, so it must not stay installed after this
    // function returns; the previous runner goes back in before that.
    CDialog::Runner previous = CDialog::SetRunner([&](CDialog& dialog) -> INT_PTR {
        if (!dialog.Open()) return -1;
        // A cast to a reference throws if some other dialog reaches the runner, so a wrong dialog
        // cannot pass unnoticed.
        auto& colours = dynamic_cast<CPreviewColoursDialog&>(dialog);
        for (const ColourChoice& choice : choices) {
            CNamedColourCombo& combo = colours.Combo(choice.combo);
            combo.SetCurSel(combo.FindStringExact(-1, choice.item));
        }
        // Inverts the present state instead of setting it, so the choice is a change whatever the
        // dialog loaded.
        if (toggleSolid) dialog.CheckDlgButton(CPreviewColoursDialog::kSolid, !dialog.IsDlgButtonChecked(CPreviewColoursDialog::kSolid));
        if (ok)
            dialog.OnOK();
        else
            dialog.OnCancel();
        // The window is closed only after OnOK or OnCancel has read the controls and set the
        // result.
        dialog.Close();
        return dialog.GetResult();
    });
    CPreviewColoursDialog dialog;
    const INT_PTR result = dialog.DoModal();
    CDialog::SetRunner(previous);
    return result;
}

// Looks at the six names Colour_0 to Colour_5 and at ViewSolid, so a stored check box counts as
// well as a stored colour.
bool AnyColourStored() {
    CAppRegistry registry("STEP");
    for (int index = 0; index <= 5; ++index)
        if (registry.HasValue(CString::Formatted("Colour_%d", index))) return true;
    return registry.HasValue("ViewSolid");
}

// Reads the registry directly and not through CPreviewColours, which also answers for colours that
// are not stored.
CString StoredColour(int index) {
    CString name;
    CAppRegistry("STEP").GetValue(CString::Formatted("Colour_%d", index), name);
    return name;
}

// Each case starts from an empty key, optionally stores a board colour, plays the dialog and then
// looks at the registry. Dark Green counts as no change when nothing is stored, but as a change
// from Red.
TEST(PreviewColoursDialog, StoresOnlyWhatChanged) {
    using PCD = CPreviewColoursDialog;
    struct Case {
        const char* name;
        const char* storedBoard; // before the dialog, null: none
        std::vector<ColourChoice> choices;
        // True toggles the check box. The cancel case sets it too, so that both a colour and the
        // flag have to be dropped.
        bool solid;
        bool ok;
        bool expectStored;
        // Number in the registry name Colour_<index>, read only when expectStored is true: 0 is
        // checked for the background, 1 for the board, 5 for the holes.
        int index;
        const char* expectName;
    };
    const Case cases[] = {
        {"ok with the colours as they are", nullptr, {{PCD::kBoard, "Dark Green"}}, false, true, false, 1, ""},
        {"a spaced name is stored without spaces", "Red", {{PCD::kBoard, "Dark Green"}}, false, true, true, 1, "DarkGreen"},
        {"a change of letter case is a change", "Darkgreen", {{PCD::kBoard, "Dark Green"}}, false, true, true, 1,
         "DarkGreen"},
        {"the holes' colour is written", nullptr, {{PCD::kHoles, "Red"}}, false, true, true, 5, "Red"},
        {"the background's colour is written", nullptr, {{PCD::kBackground, "Navy"}}, false, true, true, 0, "Navy"},
        {"cancel stores nothing", nullptr, {{PCD::kBoard, "Red"}}, true, false, false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values left by the case before would change what counts as a change, so the key goes
        // first.
        CAppRegistry("STEP").DeleteKey();
        if (c.storedBoard) CAppRegistry("STEP").SetValue("Colour_1", CString(c.storedBoard));
        const INT_PTR result = PlayColoursDialog(c.choices, c.solid, c.ok);
        EXPECT_EQ(result, c.ok ? IDOK : IDCANCEL);
        // Nothing written means that the key is as it was before the dialog: the old board colour
        // if there was one, else no value at all.
        if (!c.expectStored) {
            if (c.storedBoard)
                EXPECT_EQ(StoredColour(1), CString(c.storedBoard));
            else
                EXPECT_FALSE(AnyColourStored());
            continue;
        }
        EXPECT_EQ(StoredColour(c.index), CString(c.expectName));
        // Reads the colour again through a new CPreviewColours, to show that the stored form, such
        // as DarkGreen, is one that the preview gets back.
        EXPECT_EQ(CPreviewColours().GetColourName(c.index), CString(c.expectName));
    }
    CAppRegistry("STEP").DeleteKey();
}

// With an empty key the flag starts off, so one toggle and OK leaves it on. The second part opens
// the dialog directly, without a runner, to look at its combos and send it a message.
TEST(PreviewColoursDialog, SolidEntitiesAndTheComboMessage) {
    CAppRegistry("STEP").DeleteKey();
    EXPECT_EQ(PlayColoursDialog({}, true, true), IDOK);
    EXPECT_TRUE(CPreviewColours().GetSolidFlag());

    CPreviewColoursDialog dialog;
    ASSERT_TRUE(dialog.Open());
    // The combos fill with the stored names; the dialog answers their
    // change message with 0 and changes nothing.
    CString text;
    // No component colour has been stored, so the text selected here is the default one.
    dialog.Combo(CPreviewColoursDialog::kComponents).GetLBText(dialog.Combo(CPreviewColoursDialog::kComponents).GetCurSel(), text);
    EXPECT_EQ(text, CString("Charcoal"));
    EXPECT_EQ(dialog.SendMessage(RegisterWindowMessage("NamedColourCombo_ChangeColour"), 1023, 0), 0);
    // Opened by hand, the dialog has no modal loop to end it, so the test ends and closes it
    // itself.
    dialog.EndDialog(IDCANCEL);
    dialog.Close();
    CAppRegistry("STEP").DeleteKey();
}

// ---- The mouse rules ----------------------------------------------------

class RecordingViewActions : public IOCCViewActions {
public:
    // One string per call in the order made. The tests compare the whole list, so an extra,
    // missing or reordered call fails.
    std::vector<std::string> calls;
    // Starts false, so the first wheel message has to ask for the focus and leaves a "focus"
    // entry.
    bool focus = false;

    void StartRotation(int x, int y) override { Add("start", x, y); }
    void Rotation(int x, int y) override { Add("rotate", x, y); }
    void Zoom(int x1, int y1, int x2, int y2) override { Add("zoom", x1, y1, x2, y2); }
    void Pan(int dx, int dy) override { Add("pan", dx, dy); }
    void WindowFitAll(int x1, int y1, int x2, int y2) override { Add("fit", x1, y1, x2, y2); }
    void Redraw() override { calls.push_back("redraw"); }
    void SetComputedMode(bool computed) override { calls.push_back(computed ? "computed" : "uncomputed"); }
    // The pen is the last number of the entry: "band 10 10 50 40 3" is a rectangle drawn from (10,
    // 10) to (50, 40) with pen 3.
    void DrawRubberBand(int x1, int y1, int x2, int y2, bool draw, int pen) override {
        Add(draw ? "band" : "erase", x1, y1, x2, y2, pen);
    }
    void Hover(int x, int y, bool shift) override { Add(shift ? "shifthover" : "hover", x, y); }
    void ContextMenu(int x, int y) override { Add("menu", x, y); }
    void SendCommand(UINT id) override { Add("command", static_cast<int>(id)); }
    bool HasFocus() const override { return focus; }
    void TakeFocus() override {
        focus = true;
        calls.push_back("focus");
    }
    // Left out of the record, so the expected lists need not mention the cursor.
    void SetWaitCursor(bool) override {}

private:
    // Joins the name and the numbers with spaces through a fold expression: Add("pan", 5, -5)
    // records "pan 5 -5".
    template <typename... Ints>
    void Add(const char* name, Ints... values) {
        std::string call = name;
        ((call += " " + std::to_string(values)), ...);
        calls.push_back(call);
    }
};

// Plays each gesture on a new COCCViewInput and compares the calls it makes and the mode it ends
// in. No window is needed, since the input reaches the view only through IOCCViewActions.
TEST(OCCViewInput, MouseRules) {
    using Input = COCCViewInput;
    struct Case {
        const char* name;
        std::function<void(Input&)> play;
        std::vector<std::string> expected;
        int modeAfter;
    };
    // A wheel notch is 120, so 360 is three notches and still gives one command, while -60 is half
    // a notch and gives none.
    const Case cases[] = {
        {"three notches in one message zoom one step", [](Input& in) { in.MouseWheel(360, false); },
         {"command 20029", "focus"}, Input::kRotationMode},
        {"a reversed wheel zooms out", [](Input& in) { in.MouseWheel(120, true); }, {"command 20030", "focus"},
         Input::kRotationMode},
        {"less than a notch does nothing but take the focus", [](Input& in) { in.MouseWheel(-60, false); }, {"focus"},
         Input::kRotationMode},
        {"the left button turns the view",
         [](Input& in) {
             // Pressing starts the turn, moving turns and releasing leaves computed mode off. The
             // turn by the right button further down records the same without the redraw.
             in.LButtonDown(MK_LBUTTON, 10, 20);
             in.MouseMove(MK_LBUTTON, 15, 25);
             in.LButtonUp(0, 15, 25);
         },
         {"start 10 20", "rotate 15 25", "redraw", "uncomputed"}, Input::kRotationMode},
        {"ctrl with the left button zooms from the last position",
         [](Input& in) {
             // Each zoom runs from the last position to the new one, not from where the button
             // went down, so the second starts at (12, 30). The press itself records nothing.
             in.LButtonDown(MK_LBUTTON | MK_CONTROL, 10, 20);
             in.MouseMove(MK_LBUTTON | MK_CONTROL, 12, 30);
             in.MouseMove(MK_LBUTTON | MK_CONTROL, 14, 40);
             in.LButtonUp(MK_CONTROL, 14, 40);
         },
         {"zoom 10 20 12 30", "zoom 12 30 14 40"}, Input::kRotationMode},
        {"ctrl with the right button turns the view",
         [](Input& in) {
             // Control decides between the two uses of the right button: with it the press starts
             // a turn, without it the press opens the context menu.
             in.RButtonDown(MK_RBUTTON | MK_CONTROL, 5, 5);
             in.MouseMove(MK_RBUTTON | MK_CONTROL, 8, 9);
             in.RButtonUp(MK_CONTROL, 8, 9);
         },
         {"start 5 5", "rotate 8 9", "uncomputed"}, Input::kRotationMode},
        {"the right button alone asks for the context menu", [](Input& in) { in.RButtonDown(MK_RBUTTON, 5, 6); },
         {"menu 5 6"}, Input::kRotationMode},
        {"the middle button pans with y upwards",
         [](Input& in) {
             // The move without a button only sets the last position. From (100, 100) to (110, 90)
             // gives dx 10 and dy 100 - 90 = 10, as window y grows downwards; the next move gives
             // 5 and 90 - 95 = -5.
             in.MouseMove(0, 100, 100);
             in.MouseMove(MK_MBUTTON, 110, 90);
             in.MouseMove(MK_MBUTTON, 115, 95);
         },
         {"hover 100 100", "pan 10 10", "pan 5 -5"}, Input::kRotationMode},
        {"shift highlights as well", [](Input& in) { in.MouseMove(MK_SHIFT, 3, 4); }, {"shifthover 3 4"},
         Input::kRotationMode},
        {"a window zoom drag fits the rectangle",
         [](Input& in) {
             // The first move erases the still empty band at (10, 10) and draws the new one, both
             // with pen 3. The release erases up to its own point (60, 45) with pen 4, fits that
             // rectangle and goes back to turning.
             in.StartWindowZoom();
             in.LButtonDown(MK_LBUTTON, 10, 10);
             in.MouseMove(MK_LBUTTON, 50, 40);
             in.LButtonUp(0, 60, 45);
         },
         {"erase 10 10 10 10 3", "band 10 10 50 40 3", "erase 10 10 60 45 4", "fit 10 10 60 45"}, Input::kRotationMode},
        {"a window zoom drag under 2 pixels only returns to turning",
         [](Input& in) {
             // The drag measures 1 pixel each way, so the band is erased and no fit follows, yet
             // window zoom mode still ends.
             in.StartWindowZoom();
             in.LButtonDown(MK_LBUTTON, 10, 10);
             in.LButtonUp(0, 11, 11);
         },
         {"erase 10 10 11 11 4"}, Input::kRotationMode},
        {"a window zoom drag 2 pixels high zooms",
         [](Input& in) {
             // The width is 0 and the height 12 - 10 = 2, which shows that one side of 2 pixels is
             // enough for a fit.
             in.StartWindowZoom();
             in.LButtonDown(MK_LBUTTON, 10, 10);
             in.LButtonUp(0, 10, 12);
         },
         {"erase 10 10 10 12 4", "fit 10 10 10 12"}, Input::kRotationMode},
        {"window zoom mode waits for the drag", [](Input& in) { in.StartWindowZoom(); }, {}, Input::kWindowZoomMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, declared before the input so that it outlives the object
        // that calls it.
        RecordingViewActions actions;
        COCCViewInput input(actions);
        c.play(input);
        EXPECT_EQ(actions.calls, c.expected);
        EXPECT_EQ(input.GetMode(), c.modeAfter);
    }
}

// ---- Preview documents --------------------------------------------------

int PreviewRuns(CGenerateOCC&) {
    // Stands for a build that went through: it reports IDOK and leaves the generator untouched.
    return IDOK;
}

int CancelledRuns(CGenerateOCC&) {
    // Stands for a build that the user stopped; the view answers this value by closing its
    // preview.
    return COCCSTEPPreviewView::kCancelled;
}

// Walks the preview template's documents. Without the template the loop ends at once and the count
// is 0.
int PreviewDocumentCount() {
    int count = 0;
    CTypedDocTemplate* docTemplate = CTypedDocTemplate::Find(kPreviewTemplateId);
    POSITION position = nullptr;
    for (CTypedDocument* document = docTemplate ? docTemplate->FirstDocument(position) : nullptr; document;
         document = docTemplate->NextDocument(position))
        ++count;
    return count;
}

// The views draw nothing and the generator runs are stood for: what is
// tested here is which runs happen.
class PreviewDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        // Holds for the rest of the process, so the views find no X display and draw nothing on a
        // developer's desktop either.
        unsetenv("DISPLAY");
        RegisterPreviewTemplate();
        RegisterModelDesignTemplate();
        // The runner is static and shared by all views. Keeping the old one lets a test install
        // another without restoring it, as TearDown does that.
        m_previousRunner = COCCSTEPPreviewView::SetGeneratorRunner(PreviewRuns);
        // The path is also shared by the views, so it is emptied before and after each test.
        COCCSTEPPreviewView::CurrentModelPath().Empty();
    }
    void TearDown() override {
        COCCSTEPPreviewView::SetGeneratorRunner(m_previousRunner);
        CTypedDocTemplate* docTemplate = CTypedDocTemplate::Find(kPreviewTemplateId);
        // Asks for the first document afresh each time, because closing one changes the list being
        // walked. The loop ends only if each close takes its document off the template.
        POSITION position = nullptr;
        while (CTypedDocument* document = docTemplate->FirstDocument(position)) document->OnCloseDocument();
        COCCSTEPPreviewView::CurrentModelPath().Empty();
    }

    // Gives the document's first view, or null if that is of another class. The document itself
    // must not be null.
    static COCCSTEPPreviewView* ViewOf(COCCSTEPPreviewDoc* document) {
        POSITION position = document->GetFirstViewPosition();
        return dynamic_cast<COCCSTEPPreviewView*>(document->GetNextView(position));
    }

    COCCSTEPPreviewView::GeneratorRunner m_previousRunner = nullptr;
};

// A design has at most one preview here: the second OpenPreview returns the document of the first.
// Closing it by its design empties the template's list, and closing again finds nothing.
TEST_F(PreviewDocuments, OpeningTwiceGivesOneDocumentAndCloseViewClosesIt) {
    CPcbDesign design;
    design.SetName("Board");
    COCCSTEPPreviewDoc* first = OpenPreview(&design, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OpenPreview(&design, false), first);
    EXPECT_EQ(PreviewDocumentCount(), 1);
    EXPECT_EQ(FindPreviewDocument(&design), first);
    EXPECT_FALSE(first->GetFixedOptions());

    COCCSTEPPreviewView* view = ViewOf(first);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<CSTEPPreviewFrame*>(view->GetParentFrame()), nullptr);
    // The first draw builds the model (an empty design builds nothing, so
    // a real preview would build again on the next draw).
    view->SendMessage(WM_PAINT);
    EXPECT_EQ(view->GetRunCount(), 1);
    ASSERT_NE(view->GetGenerator(), nullptr);
    EXPECT_TRUE(view->GetGenerator()->IsPreview());

    // From here on the pointer is only compared, not followed, since its document has been closed.
    EXPECT_EQ(ClosePreview(&design), first);
    EXPECT_EQ(FindPreviewDocument(&design), nullptr);
    EXPECT_EQ(PreviewDocumentCount(), 0);
    EXPECT_EQ(ClosePreview(&design), nullptr);
}

// Both a name and a path are set on the design: a path wins, and only an empty one lets the name
// through. The frame and the document have to show the same title.
TEST_F(PreviewDocuments, FrameTitles) {
    struct Case {
        const char* name;
        const char* designName;
        const char* path;
        std::string expected;
    };
    // Built with CFilePath, so the expected title follows that class's idea of a file name instead
    // of a literal one.
    const std::string pathTitle = std::string(CFilePath("/work/boards/Main Board.pcb").GetFileName().GetString()) + "/STEP";
    const Case cases[] = {
        {"a saved design: its file name", "Main", "/work/boards/Main Board.pcb", pathTitle},
        {"an unsaved design: its name", "Unsaved Board", "", "Unsaved Board/STEP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPcbDesign design;
        design.SetName(c.designName);
        design.SetPathName(c.path);
        COCCSTEPPreviewDoc* document = OpenPreview(&design, false);
        ASSERT_NE(document, nullptr);
        CFrameWnd* frame = ViewOf(document)->GetParentFrame();
        EXPECT_EQ(std::string(frame->GetWindowTextValue().GetString()), c.expected);
        EXPECT_EQ(std::string(document->GetTitle().GetString()), c.expected);
        // The design lives for one pass of the loop, so its preview has to go before it does.
        ClosePreview(&design);
    }
}

TEST_F(PreviewDocuments, ACancelledBuildClosesThePreview) {
    // Replaces the runner set by SetUp, so the paint below ends in a cancelled build. The view
    // goes with its document and is not used after that.
    COCCSTEPPreviewView::SetGeneratorRunner(CancelledRuns);
    CPcbDesign design;
    COCCSTEPPreviewDoc* document = OpenPreview(&design, false);
    ASSERT_NE(document, nullptr);
    ViewOf(document)->SendMessage(WM_PAINT);
    EXPECT_EQ(FindPreviewDocument(&design), nullptr);
}

// Drives a library pane through its life and checks the effect of each kind of callback. Changes
// of path and rebuilds only mark the model; the run count rises at the next paint, from 1 to 2 and
// then to 3.
TEST_F(PreviewDocuments, TheLibraryPaneCallbackKinds) {
    CPreviewSTEPModel::SetPreviewCallback(PreviewSTEPModelCallback);
    CWnd paneWindow;
    // The counter belongs to the whole process, so the test compares with this start value and not
    // with zero.
    const int designsBefore = PreviewTestDesignDocument::Live();
    {
        // The inner block destroys the pane before the checks at the end, while the window it was
        // given is still alive.
        CPreviewSTEPModel pane(&paneWindow);
        ASSERT_TRUE(pane.ShowModel("/models/a.step"));
        auto* view = dynamic_cast<COCCSTEPPreviewView*>(pane.GetView());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->IsModelMode());
        EXPECT_EQ(view->GetParentWnd(), &paneWindow);
        EXPECT_EQ(view->GetDlgCtrlID(), CPreviewSTEPModel::kViewId);
        // A model preview has no design of its own to show, so showing the path made one document
        // from the template of new designs.
        EXPECT_EQ(PreviewTestDesignDocument::Live(), designsBefore + 1);
        EXPECT_EQ(COCCSTEPPreviewView::CurrentModelPath(), CString("/models/a.step"));

        view->SendMessage(WM_PAINT);
        ASSERT_NE(view->GetGenerator(), nullptr);
        EXPECT_EQ(view->GetGenerator()->GetModelPath(), CString("/models/a.step"));
        EXPECT_EQ(view->GetRunCount(), 1);

        // Kind 2 with an empty path only redraws.
        const int redraws = view->GetRedrawCount();
        EXPECT_TRUE(pane.SetModelPath(""));
        EXPECT_EQ(view->GetRedrawCount(), redraws + 1);
        EXPECT_EQ(COCCSTEPPreviewView::CurrentModelPath(), CString("/models/a.step"));

        // A new path: the generator takes it and the next draw builds anew.
        EXPECT_TRUE(pane.SetModelPath("/models/b.step"));
        // The generator has the new path at once, before the paint that builds from it.
        EXPECT_EQ(view->GetGenerator()->GetModelPath(), CString("/models/b.step"));
        view->SendMessage(WM_PAINT);
        EXPECT_EQ(view->GetRunCount(), 2);

        // Kind 7 rebuilds the current path.
        EXPECT_TRUE(pane.Rebuild());
        view->SendMessage(WM_PAINT);
        EXPECT_EQ(view->GetRunCount(), 3);

        // Kind 6 moves what is shown (nothing here) and redraws; other kinds
        // do nothing.
        const int invalidated = view->GetInvalidateCount();
        EXPECT_TRUE(pane.SetOffsets("1mm,0,0"));
        EXPECT_EQ(view->GetInvalidateCount(), invalidated + 1);
        // Calls the callback directly with kinds 3 and 5; both return 0 and leave the invalidate
        // count where it was.
        EXPECT_EQ(PreviewSTEPModelCallback(3, view, 0, 0), 0);
        EXPECT_EQ(PreviewSTEPModelCallback(5, view, 0, 0), 0);
        EXPECT_EQ(view->GetInvalidateCount(), invalidated + 1);
    }
    // The pane's view closed its design and its preview document.
    EXPECT_EQ(PreviewTestDesignDocument::Live(), designsBefore);
    EXPECT_EQ(PreviewDocumentCount(), 0);
    // The callback is static, so it must be taken out again or later tests would inherit it.
    CPreviewSTEPModel::SetPreviewCallback(nullptr);
}

TEST_F(PreviewDocuments, ACancelledBuildInAPaneClosesItsDocumentOnce) {
    // The pane's view owns its document: the cancel closes the document and
    // the design, and the view (which the pane still holds) closes nothing
    // again when it goes.
    CPreviewSTEPModel::SetPreviewCallback(PreviewSTEPModelCallback);
    COCCSTEPPreviewView::SetGeneratorRunner(CancelledRuns);
    CWnd paneWindow;
    // Taken before the pane exists. The count has to be back here after the cancel and still be
    // the same after the pane has gone, which shows a single close.
    const int designsBefore = PreviewTestDesignDocument::Live();
    {
        CPreviewSTEPModel pane(&paneWindow);
        ASSERT_TRUE(pane.ShowModel("/models/a.step"));
        auto* view = dynamic_cast<COCCSTEPPreviewView*>(pane.GetView());
        ASSERT_NE(view, nullptr);
        view->SendMessage(WM_PAINT);
        // The view pointer may still be used after the cancel, because the pane keeps the view
        // alive; only its link to the document is gone.
        EXPECT_EQ(view->GetDocument(), nullptr);
        EXPECT_EQ(PreviewDocumentCount(), 0);
        EXPECT_EQ(PreviewTestDesignDocument::Live(), designsBefore);
    }
    EXPECT_EQ(PreviewTestDesignDocument::Live(), designsBefore);
    CPreviewSTEPModel::SetPreviewCallback(nullptr);
}

// Unlike a model pane, a footprint pane shows a design handed to it. The fixed options and the
// quiet flag are set on the document, and the first paint passes the quiet flag on to the
// generator.
TEST_F(PreviewDocuments, TheFootprintPaneRunsQuietlyWithFixedOptions) {
    CPreviewSTEPModel::SetPreviewCallback(PreviewSTEPModelCallback);
    CWnd paneWindow;
    // Declared before the pane, so the design outlives the view that shows it.
    auto footprint = std::make_unique<CPcbDesign>();
    CPreviewSTEPModel pane(&paneWindow);
    ASSERT_TRUE(pane.ShowFootprint(footprint.get()));
    auto* view = dynamic_cast<COCCSTEPPreviewView*>(pane.GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsModelMode());
    COCCSTEPPreviewDoc* document = view->GetPreviewDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->GetFixedOptions());
    EXPECT_TRUE(document->GetQuiet());
    view->SendMessage(WM_PAINT);
    ASSERT_NE(view->GetGenerator(), nullptr);
    EXPECT_TRUE(view->GetGenerator()->IsQuiet());
    // Closes the view by hand, since the pane itself lasts to the end of the test and the document
    // count is checked before that.
    pane.CloseView();
    EXPECT_EQ(PreviewDocumentCount(), 0);
    CPreviewSTEPModel::SetPreviewCallback(nullptr);
}

// ---- The footprint preview ----------------------------------------------

CTypedDocument* NewDesignDocumentBlind(CTypedDocTemplate*, const CString&, const CString&, const CString&,
                                       COleDocument*) {
    // Ignores the template and the names it is given. OnNewDocument is called here because it
    // creates the design; without it the document would have none. The caller takes over the new
    // document.
    auto* document = new PreviewTestDesignDocument;
    document->OnNewDocument();
    return document;
}

CTypedDocument* NewEmptyDocumentBlind(CTypedDocTemplate*, const CString&, const CString&, const CString&,
                                      COleDocument*) {
    // Hands back a document that has no design, so the caller gets past the creation and fails at
    // the next step.
    return new PreviewTestEmptyDocument;
}

// Adds to the preview fixture the hook through which CreateFootprintPreview gets its PCB document.
// The hook is a static pointer, so the old value is kept and put back.
class FootprintPreviewTest : public PreviewDocuments {
protected:
    void SetUp() override {
        PreviewDocuments::SetUp();
        m_previousHook = CIOop::m_CreateBlindFuncPtr;
        CIOop::m_CreateBlindFuncPtr = NewDesignDocumentBlind;
    }
    void TearDown() override {
        // The base closes the remaining previews first, while the hook of this fixture is still in
        // place.
        PreviewDocuments::TearDown();
        CIOop::m_CreateBlindFuncPtr = m_previousHook;
    }

    static CDesign* DesignOf(COCCSTEPPreviewDoc* document) { return document ? document->GetDesign() : nullptr; }

    CIOop::CreateNewDocFunc m_previousHook = nullptr;
};

// Checks the design made for a footprint: one component A1 whose part has as many pins as the
// footprint has pads, with one placed symbol instance that hides its name.
TEST_F(FootprintPreviewTest, TheTemporaryDesignHoldsOnePlacedComponent) {
    struct Case {
        const char* name;
        const char* footprintName;
        int pads;
        const char* expectedName;
    };
    const Case cases[] = {
        {"a named footprint with 3 pads", "SOT23", 3, "SOT23"},
        {"a footprint without a name", "", 2, "Unnamed Footprint"},
        {"a footprint without pads", "Logo", 0, "Logo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPcbDesign footprint;
        footprint.SetName(c.footprintName);
        // Only the number of names matters to the checks: 3 pads give P0, P1 and P2 and so 3 pins.
        for (int pad = 0; pad < c.pads; ++pad) footprint.PadNames().push_back(CString::Formatted("P%d", pad));
        const int live = PreviewTestDesignDocument::Live();
        COCCSTEPPreviewDoc* preview = CreateFootprintPreview(&footprint);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->OwnsDesign());
        EXPECT_TRUE(preview->GetFixedOptions());
        CDesign* design = DesignOf(preview);
        ASSERT_NE(design, nullptr);
        // The lock keeps the temporary document from being deleted while the preview shows its
        // design; closing the preview has to lift it.
        EXPECT_TRUE(design->GetDocument()->IsLockedAgainstDelete());
        // The design keeps the footprint's name even when that is empty; only the part and the
        // symbol get "Unnamed Footprint" instead.
        EXPECT_EQ(design->GetName(), CString(c.footprintName));

        CComponent* component = design->FindComponent("A1");
        ASSERT_NE(component, nullptr);
        ASSERT_NE(component->GetPart(), nullptr);
        EXPECT_EQ(component->GetPart()->GetName(), CString(c.expectedName));
        EXPECT_EQ(component->GetPart()->GetPinCount(), c.pads);
        CSymbolInstance* instance = component->FirstSymbolInstance();
        ASSERT_NE(instance, nullptr);
        EXPECT_TRUE(instance->IsPlaced());
        EXPECT_FALSE(instance->GetNameDisplayed());
        EXPECT_EQ(instance->GetSymbol()->GetName(), CString(c.expectedName));
        EXPECT_EQ(instance->GetSymbol()->GetPadCount(), c.pads);

        // Closing the preview unlocks and closes the temporary design.
        ClosePreview(design);
        EXPECT_EQ(PreviewTestDesignDocument::Live(), live);
    }
}

// Every call makes a temporary design of its own, so the rule of one preview per design does not
// join the two. Both are left open for TearDown to close.
TEST_F(FootprintPreviewTest, TwoCallsOpenTwoPreviews) {
    CPcbDesign footprint;
    footprint.SetName("R0603");
    COCCSTEPPreviewDoc* first = CreateFootprintPreview(&footprint);
    COCCSTEPPreviewDoc* second = CreateFootprintPreview(&footprint);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(PreviewDocumentCount(), 2);
}

// Covers two failures: a host document without a design, which has to be closed again, and no hook
// at all, where no document is made. Both return null.
TEST_F(FootprintPreviewTest, AFailureLeavesNoDocumentBehind) {
    CPcbDesign footprint;
    CIOop::m_CreateBlindFuncPtr = NewEmptyDocumentBlind;
    const int empty = PreviewTestEmptyDocument::Live();
    EXPECT_EQ(CreateFootprintPreview(&footprint), nullptr);
    EXPECT_EQ(PreviewTestEmptyDocument::Live(), empty);
    EXPECT_EQ(PreviewDocumentCount(), 0);

    // Needs no restoring here, as TearDown puts back the hook that was saved before the test.
    CIOop::m_CreateBlindFuncPtr = nullptr;
    EXPECT_EQ(CreateFootprintPreview(&footprint), nullptr);
}

} // namespace
