// hosttool tovebrand: the STEP and IGES exchange plug-in.
//
//   export-step HOSTFILE OUT [--set Name=Value ...]   the board as a STEP file
//   export-iges HOSTFILE OUT [--set Name=Value ...]   the board as an IGES file

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/HostLibrary.h"
#include "tools/hosttool/TovebrandPreviewCommands.h"
#include "tools/hosttool/TovebrandReadBackCommands.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/wistram/CRegistry.h"

#include <charconv>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

namespace marrowick::hosttool {

// Each line matches a branch in RunTovebrandCommands, so a new subcommand needs both.
const std::string_view kTovebrandUsage = "tovebrand export-step HOSTFILE OUT [--set Name=Value ...]\n"
                                         "tovebrand export-iges HOSTFILE OUT [--set Name=Value ...]\n"
                                         "tovebrand import-board HOSTFILE FILE --face xy|xz|yz --save OUT\n"
                                         "tovebrand heights HOSTFILE --save OUT\n"
                                         "tovebrand backannotate HOSTFILE FILE [--apply|--cancel] [--report] --save OUT\n"
                                         "tovebrand view [HOSTFILE] [--footprint SYMBOLFILE] [--screenshot PNG] [--command ID ...]\n"
                                         "tovebrand model-preview FILE [--offsets TEXT] --screenshot PNG";

namespace {

// Finds this command's entry in the shared table by name, for the usage text. The result is null
// if no entry has that name.
const CommandGroup* TovebrandGroup() {
    for (const CommandGroup& g : CommandGroups())
        if (g.name.compare("tovebrand") == 0) return &g;
    return nullptr;
}

// The options of section "STEP" that --set may store: the export options
// (numbers) and the preview colours (names).
bool IsOptionName(const std::string& name) {
    static const char* const kNumbers[] = {"BoardThickness", "OutputMountingDrillHoles", "OutputPads", "OutputVias",
                                           "OutputDrillHoles", "OutputTracks", "OutputCopper", "OutputDocShapes",
                                           "OutputText", "Advanced", "NoComponents", "SolidWorks", "ViewSolid"};
    for (const char* n : kNumbers)
        if (name == n) return true;
    // The prefix takes 7 characters, so a size of 8 leaves exactly one digit, from 0 to 5.
    // Colour_3 passes, while Colour_6 and Colour_12 do not.
    return name.size() == 8 && name.rfind("Colour_", 0) == 0 && name[7] >= '0' && name[7] <= '5';
}

// Checks one --set argument and stores it in section "STEP". Colours are stored as text and the
// other options as an int. Returns false for an unknown name, a malformed number or a failed
// write; the first two also print a message.
bool StoreSetting(const std::string& assignment, std::ostream& err) {
    // Only the first equals sign splits the argument, so a value may contain more of them. Without
    // one, name becomes the whole argument and the npos test below rejects it.
    const std::size_t eq = assignment.find('=');
    const std::string name = assignment.substr(0, eq);
    if (eq == std::string::npos || !IsOptionName(name)) {
        err << "hosttool: --set takes Name=Value with an option of the STEP export: " << assignment << '\n';
        return false;
    }
    const std::string value = assignment.substr(eq + 1);
    CAppRegistry registry("STEP");
    if (name.rfind("Colour_", 0) == 0) return registry.SetValue(CString(name.c_str()), CString(value.c_str()));
    int number = 0;
    // Parsing must succeed and also use up the text. "12mm" stops at the m and "1.6" at the point,
    // so both are refused, as are an empty value and one too large for int.
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || ptr != value.data() + value.size()) {
        err << "hosttool: " << name << " takes a whole number: " << value << '\n';
        return false;
    }
    return registry.SetValue(CString(name.c_str()), number);
}

// Answers the options dialog as a user who types the output file and
// presses Output; the stored options stand as they are.
class PressOutput {
public:
    // Installs a runner that handles dialogs in place of a user for as long as this object lives.
    // The path is captured by value, so the runner doesn't depend on the caller's string.
    PressOutput(const std::string& out) {
        m_previous = CDialog::SetRunner([out](CDialog& dialog) -> INT_PTR {
            if (!dialog.Open()) return -1;
            dialog.SetDlgItemText(1011, CString(out.c_str()));
            // Clicking the button runs the dialog's own handler, as a real press would. If that
            // leaves the dialog open, it is ended as cancelled on the next line, so the runner
            // cannot wait for input that never comes.
            if (auto* output = dynamic_cast<CButton*>(dialog.GetDlgItem(IDOK))) output->Click();
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
            dialog.Close();
            return dialog.GetResult();
        });
    }
    // Puts the earlier runner back. Copying is disabled because a second object would restore it
    // again.
    ~PressOutput() { CDialog::SetRunner(m_previous); }
    PressOutput(const PressOutput&) = delete;
    PressOutput& operator=(const PressOutput&) = delete;

private:
    CDialog::Runner m_previous;
};

// The messages the plug-in shows, printed as "OUT: text" and counted.
class ShownMessages {
public:
    ShownMessages(const std::string& out, std::ostream& err) {
        // The handler holds this and a reference to err, so the object must stay in place and err
        // must outlive it. Returning IDOK answers the message at once.
        m_previous = SetMessageBoxHandler([this, out, &err](const CString& text, UINT) {
            err << out << ": " << text.str() << '\n';
            ++m_count;
            return IDOK;
        });
    }
    ~ShownMessages() { SetMessageBoxHandler(std::move(m_previous)); }
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;
    int Count() const { return m_count; }

private:
    int m_count = 0;
    MessageBoxHandler m_previous;
};

// A missing or unreadable file gives the smallest time instead of an error, so a file created
// between two calls shows up as a change.
std::filesystem::file_time_type WrittenTime(const std::string& path) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    return ec ? std::filesystem::file_time_type::min() : time;
}

// Runs one export from argument parsing to exit code. The entry argument names the library
// function to call, which is the sole difference between the STEP and IGES commands. The outcome
// is judged from messages shown and the output file's time, since the function returns nothing.
int RunExport(const char* entry, const std::vector<std::string>& args, HostStreams& streams) {
    std::vector<std::string> files;
    std::vector<std::string> settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The value is consumed together with --set. A trailing --set without a value fails this
        // test, then matches the "--" test below and ends in the usage text.
        if (args[i] == "--set" && i + 1 < args.size()) settings.push_back(args[++i]);
        else if (args[i].rfind("--", 0) != 0) files.push_back(args[i]);
        else return Usage(TovebrandGroup(), streams);
    }
    if (files.size() != 2) return Usage(TovebrandGroup(), streams);
    const std::string& hostFile = files[0];
    const std::string& out = files[1];
    CPcbDesign design;
    std::string error;
    if (!PcbDesignForm::ReadFile(hostFile, design, error)) {
        streams.err << error << '\n';
        return kBadInput;
    }
    design.SetPathName(CString(hostFile.c_str()));
    // Options are stored before the plug-in is called, so they are in place when it runs. The
    // first bad one ends the command before the library is loaded.
    for (const std::string& s : settings)
        if (!StoreSetting(s, streams.err)) return kBadInput;

    HostLibrary library("tovebrand", streams.err);
    auto exportModel = library.Export<void (*)(CDesign*)>(entry);
    if (!exportModel) return kFailed;
    // Must be taken before the export, as the comparison afterwards depends on it.
    const auto before = WrittenTime(out);
    ShownMessages messages(out, streams.err);
    {
        // The inner block restores the dialog runner as soon as the export returns, while messages
        // goes on to be read below.
        PressOutput press(out);
        exportModel(&design);
    }
    // Tested before the file time, so a run that showed a message counts as failed even if it
    // wrote a file.
    if (messages.Count() > 0) {
        streams.out << "{\"result\": 0}\n";
        return kFailed;
    }
    // No message and no new file: the run was stopped.
    if (WrittenTime(out) == before) {
        streams.out << "{\"result\": 3}\n";
        return kCancelled;
    }
    streams.out << "{\"result\": 2}\n";
    return kDone;
}

} // namespace

// The first argument picks the subcommand and the rest are passed on without it. No arguments or
// an unknown name gives the usage text.
int RunTovebrandCommands(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.empty()) return Usage(TovebrandGroup(), streams);
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "export-step") return RunExport("ExportSTEP", rest, streams);
    if (args[0] == "export-iges") return RunExport("ExportIGES", rest, streams);
    if (args[0] == "import-board") return RunTovebrandImportBoard(rest, streams, TovebrandGroup());
    if (args[0] == "heights") return RunTovebrandHeights(rest, streams, TovebrandGroup());
    if (args[0] == "backannotate") return RunTovebrandBackAnnotate(rest, streams, TovebrandGroup());
    if (args[0] == "view") return RunTovebrandView(rest, streams, TovebrandGroup());
    if (args[0] == "model-preview") return RunTovebrandModelPreview(rest, streams, TovebrandGroup());
    return Usage(TovebrandGroup(), streams);
}

} // namespace marrowick::hosttool
