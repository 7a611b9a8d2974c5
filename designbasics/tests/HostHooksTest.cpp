/*
 * Tests the static wrappers of CIOop, CPartEdOp, CSpiceOp and CAshbourneOp, which forward calls
 * through function pointers installed by the host. Fake hooks log their name, arguments and the
 * busy state in g_calls and return fixed results. A table of cases runs each wrapper twice, once
 * with the pointers null, expecting one message and a neutral result, and once with the hooks
 * installed, expecting one logged call and the hook's result. The pointers and the log are global,
 * so each run sets up both before it calls the wrapper. Two separate tests cover a hook that
 * throws and CloseBlind, which works on the document itself.
 */
#include "designbasics/designhelpers/CAshbourneOp.h"
#include "designbasics/designhelpers/CIOop.h"
#include "designbasics/designhelpers/CPartEdOp.h"
#include "designbasics/designhelpers/CSpiceOp.h"
#include "platform/corlow/CDesign.h"
#include "platform/mfc/CWnd.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CBusyCursor.h"
#include "platform/wistram/CTypedDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the host's functions saw: which hook, its arguments, and whether the
// busy cursor was showing.
struct HookCall {
    std::string hook;
    std::string args;
    // Taken while the hook runs, because a wrapper's busy cursor has already gone by the time the
    // test gets control back.
    bool busy;
};
// Shared by all hooks, so a test clears it before the call it wants to observe.
std::vector<HookCall> g_calls;

// Reads the busy count at the moment of the call. A hook without arguments to report leaves args
// empty.
void Record(const char* hook, std::string args = {}) {
    g_calls.push_back({hook, std::move(args), CBusyCursor::GetBusyCount() > 0});
}

// Only the addresses of these two matter: the hooks return them as a result that is not null.
CTypedDocument g_document;
CFrameWnd g_frame;

std::string Flag(bool value) {
    return value ? "1" : "0";
}

// The host has two slots with this signature. The template parameter gives each slot a function of
// its own, so that the log shows which one was called: 1 logs "create", any other number
// "createBlind".
template <int N>
CTypedDocument* CreateDocHook(CTypedDocTemplate*, const CString& a, const CString& b, const CString& c, COleDocument*) {
    Record(N == 1 ? "create" : "createBlind", a.str() + "," + b.str() + "," + c.str());
    return &g_document;
}
CDocument* OpenHook(bool flag) {
    Record("open", Flag(flag));
    return &g_document;
}
// The last flag is what tells OpenNativeDesignFile from OpenFile, as both end up in this hook:
// "p.pcb,0,1" against "p.pcb,1,0".
CDocument* OpenFileHook(const CString& path, bool flag, bool native) {
    Record("openFile", path.str() + "," + Flag(flag) + "," + Flag(native));
    return &g_document;
}
void OpenMultiHook(UINT kind, bool (*)(CTypedDocument*), bool flag) {
    Record("openMulti", std::to_string(kind) + "," + Flag(flag));
}
// Logs the path it was given before overwriting it. The new text shows whether the wrapper lets
// the caller see the change.
bool SelectPathHook(CString& path) {
    Record("selectPath", path.str());
    path = "chosen";
    return true;
}
// N picks the name to log and runs from 1 to 4; the empty entry at 0 only fills the place before
// them.
template <int N>
bool DesignHook(CDesign* design) {
    static const char* names[] = {"", "save", "revert", "saveTech", "backAnnTrans"};
    // A null design is a valid argument here, and the BackAnnotationTranslate case passes one.
    Record(names[N], design ? design->GetName().str() : "null");
    return true;
}
template <int N>
bool WizardHook(CString& name) {
    Record(N == 1 ? "footpWiz" : "symbolWiz", name.str());
    return true;
}
CDocument* OpenInstHook(const CString& path, bool flag) {
    Record("openInst", path.str() + "," + Flag(flag));
    return &g_document;
}
// Sets the output flag as well as the result, so a wrapper that lost either would give "10" or
// "01" instead of "11".
bool ShowDesignHook(CDesign*, bool& shown) {
    Record("show");
    shown = true;
    return true;
}
bool ForOtherInstanceHook(CTypedDocTemplate*) {
    Record("forOther");
    return true;
}
// Unlike SelectPathHook, the text written here must not reach the caller: the case expects
// "shared.pcb" to be unchanged after the call.
bool IsOpenHook(CString& path) {
    Record("isOpen", path.str());
    path = "changed by the host";
    return true;
}
bool EditLibHook(CTypedDocTemplate*, const CString& a, const CString& b, const CString& c) {
    Record("editLib", a.str() + "," + b.str() + "," + c.str());
    return true;
}
CDocument* OpenAsHook(const CString& path, const CString& as) {
    Record("openAs", path.str() + "," + as.str());
    return &g_document;
}
bool SyncHook(const CString& path, CDesign*, bool a, bool b) {
    Record("sync", path.str() + "," + Flag(a) + Flag(b));
    return true;
}
void BackAnnotateHook(CDesign*, CDesign*, bool flag) {
    Record("backAnnotate", Flag(flag));
}
bool LibrariesHook(const CString& path, CDesign*&, CDesign*&) {
    Record("libraries", path.str());
    return true;
}
bool NewPartHook(CDesign*) {
    Record("newPart");
    return true;
}
CFrameWnd* GetFrameHook(CView*) {
    Record("getFrame");
    return &g_frame;
}
// The name comes as a pointer because OnPartWizard can be called without one; the hook then gets
// null and logs "null".
bool PartWizardHook(CString* name) {
    Record("partWizard", name ? name->str() : "null");
    return true;
}
bool AddDeviceHook(CView*, CSymbolInstance*&, bool& added, bool flag) {
    Record("addDevice", Flag(flag));
    added = true;
    return true;
}
void StopDeviceHook(bool flag) {
    Record("stopDevice", Flag(flag));
}
CString SpiceTypeHook(CPart*) {
    Record("spiceType");
    return "Resistor";
}
void PreviewHook() {
    Record("preview");
}

// Installs a hook in each slot. The arguments go by position and several share a signature, so the
// compiler would accept two of them swapped; the distinct names in the log are what reveals it.
// CreateDocHook<16> is named after its place, the sixteenth argument.
void InstallAll() {
    CIOop::InitIoopFunctions(CreateDocHook<1>, OpenHook, OpenFileHook, OpenMultiHook, SelectPathHook, DesignHook<1>,
                             DesignHook<2>, DesignHook<3>, DesignHook<4>, WizardHook<1>, WizardHook<2>, OpenInstHook,
                             ShowDesignHook, ForOtherInstanceHook, IsOpenHook, CreateDocHook<16>, EditLibHook,
                             OpenAsHook, SyncHook, BackAnnotateHook, LibrariesHook);
    CPartEdOp::InitFunctions(NewPartHook, GetFrameHook, PartWizardHook);
    CSpiceOp::InitSpiceOpFunctions(AddDeviceHook, StopDeviceHook, SpiceTypeHook);
    CAshbourneOp::InitFunctions(PreviewHook);
}

// Puts null in the same slots that InstallAll fills: 21 for CIOop, three each for CPartEdOp and
// CSpiceOp, and one for CAshbourneOp. A slot added to one function has to be added to the other.
void UninstallAll() {
    CIOop::InitIoopFunctions(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr);
    CPartEdOp::InitFunctions(nullptr, nullptr, nullptr);
    CSpiceOp::InitSpiceOpFunctions(nullptr, nullptr, nullptr);
    CAshbourneOp::InitFunctions(nullptr);
}

// Reduces a pointer to a text that can be compared with the table. Taking a const void pointer
// lets it serve documents and frames alike.
std::string Doc(const void* pointer) {
    return pointer ? "doc" : "null";
}

// One wrapper: how to call it (giving its result as text), the result
// without and with its hook, the label of its message, and what the hook saw.
struct WrapperCase {
    const char* wrapper;
    std::function<std::string()> call;
    const char* neutral;
    const char* result;
    // The name in the message is not always that of the wrapper: OpenNativeDesignFile and
    // OpenInThisInstance both report 'OpenFile', and OnFootpWizard reports 'FootpWizard'.
    const char* message;
    const char* hook;
    const char* args;
    bool busy;
};

// Lives as long as the table, whose lambdas keep a pointer to it.
CPcbDesign g_design;


// Builds the table on the first call and returns the same one afterwards. The tests and the name
// generator refer to its rows by index, so both must see the same order.
const std::vector<WrapperCase>& Cases() {
    static const std::vector<WrapperCase> cases = [] {
        // Named before a case can run, since the hooks that take a design log "Board".
        g_design.SetName("Board");
        auto* design = &g_design;
        return std::vector<WrapperCase>{
            {"CreateNewDocument", [] { return Doc(CIOop::CreateNewDocument(nullptr, "a", "b", "c", nullptr)); }, "null",
             "doc", "Error: IO function 'CreateNewDocument' undefined", "create", "a,b,c", false},
            {"CreateNewDocumentBlind", [] { return Doc(CIOop::CreateNewDocumentBlind(nullptr, "a", "b", "c", nullptr)); },
             "null", "doc", "Error: IO function 'CreateNewDocumentBlind' undefined", "createBlind", "a,b,c", false},
            {"EditLibraryItem", [] { return Flag(CIOop::EditLibraryItem(nullptr, "lib", "item", "x")); }, "0", "1",
             "Error: IO function 'EditLibraryItem' undefined", "editLib", "lib,item,x", false},
            {"ShowDesign", [design] { bool shown = false; bool r = CIOop::ShowDesign(design, shown); return Flag(r) + Flag(shown); },
             "00", "11", "Error: IO function 'ShowDesign' undefined", "show", "", true},
            {"Open", [] { return Doc(CIOop::Open(true)); }, "null", "doc", "Error: IO function 'Open' undefined", "open",
             "1", true},
            {"OpenFile", [] { return Doc(CIOop::OpenFile("p.pcb", true)); }, "null", "doc",
             "Error: IO function 'OpenFile' undefined", "openFile", "p.pcb,1,0", true},
            {"OpenNativeDesignFile", [] { return Doc(CIOop::OpenNativeDesignFile("p.pcb", false)); }, "null", "doc",
             "Error: IO function 'OpenFile' undefined", "openFile", "p.pcb,0,1", true},
            {"OpenInThisInstance", [] { return Doc(CIOop::OpenInThisInstance("p.pcb", true)); }, "null", "doc",
             "Error: IO function 'OpenFile' undefined", "openInst", "p.pcb,1", true},
            {"OpenFileAs", [] { return Doc(CIOop::OpenFileAs("p.asc", "PcbAscii")); }, "null", "doc",
             "Error: IO function 'OpenFileAs' undefined", "openAs", "p.asc,PcbAscii", true},
            {"OpenMultipleFiles", [] { CIOop::OpenMultipleFiles(4, nullptr, true); return std::string("-"); }, "-", "-",
             "Error: IO function 'OpenMultiFiles' undefined", "openMulti", "4,1", true},
            {"SaveDocument", [design] { return Flag(CIOop::SaveDocument(design)); }, "0", "1",
             "Error: IO function 'SaveDocument' undefined", "save", "Board", true},
            {"Revert", [design] { CIOop::Revert(design); return std::string("-"); }, "-", "-",
             "Error: IO function 'Revert' undefined", "revert", "Board", true},
            {"SaveTechnologyFile", [design] { CIOop::SaveTechnologyFile(design); return std::string("-"); }, "-", "-",
             "Error: IO function 'SaveTechnologyFile' undefined", "saveTech", "Board", true},
            {"BackAnnotationTranslate", [] { CIOop::BackAnnotationTranslate(nullptr); return std::string("-"); }, "-", "-",
             "Error: IO function 'BackAnnotationTranslate' undefined", "backAnnTrans", "null", false},
            {"BackAnnotate", [] { CIOop::BackAnnotate(nullptr, nullptr, true); return std::string("-"); }, "-", "-",
             "Error: IO function 'BackAnnotate' undefined", "backAnnotate", "1", false},
            {"ForOtherInstance", [] { return Flag(CIOop::ForOtherInstance(nullptr)); }, "0", "1",
             "Error: IO function 'ForOtherInstance' undefined", "forOther", "", false},
            {"IsOpenInOtherInstance",
             [] {
                 // A fresh local path for each call, appended to the result so that a change made
                 // by the hook would show.
                 CString path = "shared.pcb";
                 bool r = CIOop::IsOpenInOtherInstance(path);
                 return Flag(r) + path.str();
             },
             "0shared.pcb", "1shared.pcb", "Error: IO function 'IsOpenInOtherInstance' undefined", "isOpen", "shared.pcb",
             true},
            {"SelectFilePath",
             [] {
                 // Here the change has to come through: "0start" without the hook, "1chosen" with
                 // it.
                 CString path = "start";
                 bool r = CIOop::SelectFilePath(path);
                 return Flag(r) + path.str();
             },
             "0start", "1chosen", "Error: IO function 'SelectFilePath' undefined", "selectPath", "start", false},
            {"OnFootpWizard", [] { CString n = "fp"; return Flag(CIOop::OnFootpWizard(n)); }, "0", "1",
             "Error: IO function 'FootpWizard' undefined", "footpWiz", "fp", false},
            {"OnSymbolWizard", [] { CString n = "sym"; return Flag(CIOop::OnSymbolWizard(n)); }, "0", "1",
             "Error: IO function 'SymbolWizard' undefined", "symbolWiz", "sym", false},
            {"SyncNow", [] { return Flag(CIOop::SyncNow("x", nullptr, true, false)); }, "0", "1",
             "Error: IO function 'SyncNow' undefined", "sync", "x,10", false},
            {"ImportLibrariesAsDesigns",
             [] {
                 // The hook leaves both pointers as they are, so only the returned flag is
                 // compared.
                 CDesign* a = nullptr;
                 CDesign* b = nullptr;
                 return Flag(CIOop::ImportLibrariesAsDesigns("lib", a, b));
             },
             "0", "1", "Error: IO function 'ImportLibrariesAsDesigns' undefined", "libraries", "lib", false},
            {"CreateNewPart", [] { return Flag(CPartEdOp::CreateNewPart(nullptr)); }, "0", "1",
             "Error: PartEdit function 'CreateNewPart' undefined", "newPart", "", false},
            {"GetFrame", [] { return Doc(CPartEdOp::GetFrame(nullptr)); }, "null", "doc",
             "Error: PartEdit function 'GetFrame' undefined", "getFrame", "", false},
            {"OnPartWizardWithoutName", [] { CPartEdOp::OnPartWizard(); return std::string("-"); }, "-", "-",
             "Error: PartEdit function 'PartWizard' undefined", "partWizard", "null", false},
            {"OnPartWizard", [] { CString n = "part"; return Flag(CPartEdOp::OnPartWizard(n)); }, "0", "1",
             "Error: PartEdit function 'PartWizard' undefined", "partWizard", "part", false},
            {"AddSpiceDevice",
             [] {
                 // The text joins the result and the output flag. Without the hook "00" shows that
                 // the flag given as false stays false.
                 CSymbolInstance* instance = nullptr;
                 bool added = false;
                 bool r = CSpiceOp::AddSpiceDevice(nullptr, instance, added, true);
                 return Flag(r) + Flag(added);
             },
             "00", "11", "Error: Spice function 'AddSpiceDevice' undefined", "addDevice", "1", false},
            {"StopAddSpiceDevice", [] { CSpiceOp::StopAddSpiceDevice(false); return std::string("-"); }, "-", "-",
             "Error: Spice function 'StopAddSpiceDevice' undefined", "stopDevice", "0", false},
            {"GetSpiceTypeName", [] { return "[" + CSpiceOp::GetSpiceTypeName(nullptr).str() + "]"; }, "[]",
             "[Resistor]", "Error: Spice function 'GetSpiceTypeName' undefined", "spiceType", "", false},
            {"SetPreashbourneCallbacks", [] { CAshbourneOp::SetPreashbourneCallbacks(); return std::string("-"); }, "-",
             "-", "Error: 3D View function 'SetPreashbourneCallbacksFuncPtr' undefined", "preview", "", false},
        };
    }();
    return cases;
}

// The parameter is an index into Cases().
class Wrappers : public ::testing::TestWithParam<std::size_t> {};

// Removes the hooks itself instead of relying on the test before it, so it can run alone or in any
// order.
TEST_P(Wrappers, WithoutTheHookReportOnceAndGiveTheNeutralResult) {
    const WrapperCase& c = Cases()[GetParam()];
    UninstallAll();
    g_calls.clear();
    // Must exist before the call, as it collects the messages that are shown while it is alive.
    MessageCapture messages;
    EXPECT_EQ(c.call(), c.neutral);
    // Comparing the whole list checks the count along with the text: a second message would fail
    // as well.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(g_calls.empty());
    // A wrapper that shows the busy cursor must have taken it back on this path too.
    EXPECT_EQ(CBusyCursor::GetBusyCount(), 0);
}

// The reverse of the test above: no message, one logged call, and the hook's result handed back.
TEST_P(Wrappers, WithTheHookPassArgumentsAndResultThrough) {
    const WrapperCase& c = Cases()[GetParam()];
    InstallAll();
    g_calls.clear();
    MessageCapture messages;
    EXPECT_EQ(c.call(), c.result);
    EXPECT_TRUE(messages.Texts().empty());
    // An assertion that stops the test, because the lines below read the first entry.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].hook, c.hook);
    EXPECT_EQ(g_calls[0].args, c.args);
    // Compared in both directions: a wrapper listed with false must not show the cursor, for
    // instance SelectFilePath.
    EXPECT_EQ(g_calls[0].busy, c.busy);
    EXPECT_EQ(CBusyCursor::GetBusyCount(), 0);
    // The pointers are static and would otherwise stay set for the tests that follow.
    UninstallAll();
}

// The end of the range is exclusive, so the indexes run from 0 to 29. Test names come from the
// wrapper column, which therefore needs unique entries made of letters and digits; that is why the
// call without a name is listed as OnPartWizardWithoutName.
INSTANTIATE_TEST_SUITE_P(HostHooks, Wrappers, ::testing::Range<std::size_t>(0, 30),
                         [](const auto& info) { return std::string(Cases()[info.param].wrapper); });

// Guards the fixed 30 in the range above. A row added to the table without raising it would never
// run, and a removed row would make the last index invalid.
TEST(HostHooks, EveryWrapperIsInTheTable) {
    EXPECT_EQ(Cases().size(), 30u);
}

TEST(HostHooks, BusyCursorGoesWhenTheHookThrows) {
    // Sets this one pointer directly. The return type is spelled out because the body only throws,
    // and the lambda would otherwise return void and not fit the pointer.
    CIOop::m_OpenFuncPtr = [](bool) -> CDocument* { throw std::runtime_error("host failed"); };
    // The exception has to pass through the wrapper, and the cursor's count must fall while the
    // stack unwinds.
    EXPECT_THROW(CIOop::Open(false), std::runtime_error);
    EXPECT_EQ(CBusyCursor::GetBusyCount(), 0);
    CIOop::m_OpenFuncPtr = nullptr;
}

TEST(HostHooks, CloseBlindClosesTheDocumentItself) {
    // The override only sets the flag and does not call the base class, so the document on the
    // stack is left intact.
    struct Closing : CDocument {
        bool* closed;
        explicit Closing(bool* flag) : closed(flag) {}
        void OnCloseDocument() override { *closed = true; }
    };
    bool closed = false;
    Closing document(&closed);
    CIOop::CloseBlind(&document);
    EXPECT_TRUE(closed);
    // A null document must be accepted; the call has no result to check beyond returning.
    CIOop::CloseBlind(nullptr);
}

} // namespace
