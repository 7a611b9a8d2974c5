// hosttool tovebrand: reading STEP back.
//
//   import-board HOSTFILE FILE --face xy|xz|yz --save OUT
//   heights HOSTFILE --save OUT
//   backannotate HOSTFILE FILE [--apply|--cancel] [--report] --save OUT

#include "tools/hosttool/TovebrandReadBackCommands.h"
#include "tools/hosttool/HostLibrary.h"

#include "platform/bexhale/CMEFileDialog.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/dovecrest/MerrowbyResult.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/HostShell.h"

#include <ostream>

// Declared outside the namespace because the plug-in's exports use the global types; inside it
// these would be different classes. Pointers and references are all that is needed here.
class CReportFile;
class CTypedDocTemplate;

namespace marrowick::hosttool {

namespace {

// The command line: files in order, --save OUT and the flags named.
struct ReadBackArgs {
    // The host file comes first, followed by the STEP file for the commands that take one.
    std::vector<std::string> files;
    std::string out;
    // Empty when --face is not given, which the board import treats as xy.
    std::string face;
    bool apply = false;
    bool cancel = false;
    bool report = false;
};

// Shared by the three commands. takesFace and takesChoice say which options a command knows; an
// option it does not know reaches the "--" test and is refused, as is a value option given as the
// last word. The number of files is left to the caller, because it differs between commands.
bool ParseReadBack(const std::vector<std::string>& args, ReadBackArgs& parsed, bool takesFace, bool takesChoice) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--save" && i + 1 < args.size()) parsed.out = args[++i];
        else if (takesFace && a == "--face" && i + 1 < args.size()) parsed.face = args[++i];
        else if (takesChoice && a == "--apply") parsed.apply = true;
        else if (takesChoice && a == "--cancel") parsed.cancel = true;
        else if (takesChoice && a == "--report") parsed.report = true;
        else if (a.rfind("--", 0) == 0) return false;
        else parsed.files.push_back(a);
    }
    // The output file is required, and --apply excludes --cancel. Giving neither is allowed.
    return !parsed.out.empty() && !(parsed.apply && parsed.cancel);
}

bool ReadDesign(const std::string& path, CPcbDesign& design, HostStreams& streams) {
    std::string error;
    if (!PcbDesignForm::ReadFile(path, design, error)) {
        streams.err << error << '\n';
        return false;
    }
    design.SetPathName(CString(path.c_str()));
    return true;
}

// Returns the exit code of the command, so callers can end with it directly.
int SaveDesign(const std::string& out, CPcbDesign& design, HostStreams& streams) {
    std::string error;
    if (!PcbDesignForm::WriteFile(out, design, error)) {
        streams.err << error << '\n';
        return kFailed;
    }
    return kDone;
}

// Reports shown by the plug-in go to standard output; message boxes to
// standard error, each line with a prefix.
class ReadBackOutput {
public:
    // Each setter returns the handler it replaces, and these are kept for the destructor. The new
    // handlers hold references to the streams and one holds this object, so both must stay alive
    // while the handlers are installed.
    explicit ReadBackOutput(HostStreams& streams) {
        m_viewer = SetTextViewer([&streams](const CString& path) {
            // The report is copied while it is being shown, so it does not matter if its file is
            // gone afterwards.
            streams.out << ScratchFolder::ReadFile(path.str());
            return true;
        });
        m_boxes = SetMessageBoxHandler([this, &streams](const CString& text, UINT) {
            streams.err << "message: " << text.str() << '\n';
            ++messages;
            // A text that begins with "No Positional Changes" is an ordinary outcome; any other
            // message box marks the run as failed.
            if (text.str().rfind("No Positional Changes", 0) != 0) failed = true;
            return IDOK;
        });
        // Import messages are only printed. They do not set failed, even when they are errors.
        m_imports = SetImportMessageListener([&streams](const ImportMessage& m) {
            streams.err << m.file.str() << ": " << (m.kind == ImportMessage::kError ? "error" : "warning") << ": "
                        << m.text.str() << '\n';
        });
    }
    ~ReadBackOutput() {
        SetTextViewer(m_viewer);
        SetMessageBoxHandler(std::move(m_boxes));
        SetImportMessageListener(std::move(m_imports));
    }
    // A copy would restore the handlers a second time, and the message box handler would still
    // point to the first object.
    ReadBackOutput(const ReadBackOutput&) = delete;
    ReadBackOutput& operator=(const ReadBackOutput&) = delete;
    int messages = 0;
    // For plug-in calls that return nothing this is the only sign of failure, so it is read after
    // the call.
    bool failed = false;

private:
    FileViewer m_viewer;
    MessageBoxHandler m_boxes;
    ImportMessageListener m_imports;
};

} // namespace

int RunTovebrandImportBoard(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    ReadBackArgs a;
    if (!ParseReadBack(args, a, true, false) || a.files.size() != 2) return Usage(group, streams);
    // No face counts as xy, giving 0; "yz" gives 2, and a text such as "zx" gives -1 and is
    // refused before anything is read.
    const int face = a.face == "xy" || a.face.empty() ? 0 : a.face == "xz" ? 1 : a.face == "yz" ? 2 : -1;
    if (face < 0) {
        streams.err << "hosttool: --face takes xy, xz or yz: " << a.face << '\n';
        return kBadInput;
    }
    CPcbDesign design;
    if (!ReadDesign(a.files[0], design, streams)) return kBadInput;
    // Import has no parameter for the face, so the choice goes through the registry and must be
    // stored before the call.
    CAppRegistry("STEP").SetValue("Face", face);

    HostLibrary library("tovebrand", streams.err);
    auto isValid = library.Export<bool (*)(const CString&, UINT, CTypedDocTemplate*&, void*&)>("IsValidImportFile");
    auto import = library.Export<MerrowbyResult (*)(const CString&, CDesignDocument*, UINT, CReportFile*)>("Import");
    if (!isValid || !import) return kFailed;
    // Created after the library and so destroyed before it: the earlier handlers are back in place
    // before the HostLibrary object goes.
    ReadBackOutput output(streams);
    const CString path(a.files[1].c_str());
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    // A file the plug-in does not accept gets its own exit code, apart from an import that was
    // tried and failed.
    if (!isValid(path, 0, docTemplate, handle)) {
        streams.err << a.files[1] << ": not a STEP file the board import takes\n";
        return kDeclined;
    }
    CPcbDocument document;
    document.SetDesign(&design);
    const MerrowbyResult result = import(path, &document, 0, nullptr);
    // Detached as soon as the import returns, because the design belongs to this function and is
    // still to be saved.
    document.SetDesign(nullptr);
    streams.out << "{\"result\": " << static_cast<int>(result) << "}\n";
    // The result is printed in either case, but the output file is written only after a complete
    // import.
    if (result != MerrowbyComplete) return kFailed;
    return SaveDesign(a.out, design, streams);
}

int RunTovebrandHeights(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    ReadBackArgs a;
    if (!ParseReadBack(args, a, false, false) || a.files.size() != 1) return Usage(group, streams);
    CPcbDesign design;
    if (!ReadDesign(a.files[0], design, streams)) return kBadInput;
    HostLibrary library("tovebrand", streams.err);
    auto heights = library.Export<void (*)(CDesign*)>("GenerateHeights");
    if (!heights) return kFailed;
    ReadBackOutput output(streams);
    heights(&design);
    // GenerateHeights changes the design in place and returns nothing, so a message box is what
    // tells failure from success. A failed run writes no output file.
    return output.failed ? kFailed : SaveDesign(a.out, design, streams);
}

int RunTovebrandBackAnnotate(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    ReadBackArgs a;
    if (!ParseReadBack(args, a, false, true) || a.files.size() != 2) return Usage(group, streams);
    CPcbDesign design;
    if (!ReadDesign(a.files[0], design, streams)) return kBadInput;
    HostLibrary library("tovebrand", streams.err);
    auto backAnnotate = library.Export<void (*)(CDesign*)>("BackAnnotateFromSTEP");
    if (!backAnnotate) return kFailed;
    ReadBackOutput output(streams);
    const std::string file = a.files[1];
    // Answers the plug-in's question for a file with the one from the command line. The name is
    // captured by value, so the handler does not depend on a local.
    CMEFileDialog::Handler previousQuestion =
        CMEFileDialog::SetHandler([file](const CMEFileDialog&) { return CString(file.c_str()); });
    // The changes dialog: the report when asked, then Apply Changes or
    // Cancel (without either the changes are listed and not applied).
    const bool apply = a.apply, report = a.report;
    bool shown = false;
    // Stands in for the modal loop: opens the dialog, clicks its buttons and returns its result.
    // It captures the local shown by reference, so it must be removed before this function
    // returns.
    CDialog::Runner previousRunner = CDialog::SetRunner([apply, report, &shown, &streams](CDialog& dialog) -> INT_PTR {
        // The same value DoModal returns for a dialog that could not be created; shown stays
        // false.
        if (!dialog.Open()) return -1;
        shown = true;
        streams.err << "dialog: " << dialog.GetDlgItemText(1030).str() << '\n';
        auto click = [&dialog](int id) {
            if (auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(id))) button->Click();
        };
        // The report has to come first, as the next click ends the dialog.
        if (report) click(1032);
        // With neither option the dialog is cancelled, just as with --cancel.
        click(apply ? IDOK : IDCANCEL);
        // A missing button makes click do nothing, so the dialog is ended here if it is still
        // open.
        if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
        dialog.Close();
        return dialog.GetResult();
    });
    backAnnotate(&design);
    CDialog::SetRunner(previousRunner);
    CMEFileDialog::SetHandler(previousQuestion);
    // Applied needs both the dialog and --apply: when no dialog came up, --apply still prints
    // false.
    streams.out << "{\"applied\": " << (shown && apply ? "true" : "false") << "}\n";
    // A file that could not be read is the one message that is a failure.
    if (output.failed) return kFailed;
    // The design is saved after a cancel too, so the output file exists for every run without a
    // failure message.
    return SaveDesign(a.out, design, streams);
}

} // namespace marrowick::hosttool
