// hosttool orlisk: the PADS ASCII translator plug-in.
//
//   export-this TYPE SOURCE TARGET   writes the source as a PADS ASCII file
//   validate TYPE PATH               whether the source of the type opens
//   import FILE --save OUT [--json]  reads a PADS library into a host library
//   export [--offscreen] --type T --source FILE... [--target TEXT]
//                                    the interactive export: the transfer
//                                    dialog shown, its choices made by a
//                                    script fed by the options, and accepted

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/HostLibrary.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/dovecrest/CImport.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/corlow/Libraries.h"
#include "platform/merrowby/ErrorReport.h"
#include "platform/wistram/CTypedDocument.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/wistram/SelectDirectory.h"

#ifdef HOSTTOOL_WITH_QT
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#endif

#include <charconv>
#include <cstdlib>
#include <ostream>

namespace marrowick::hosttool {

const std::string_view kOrliskUsage = "orlisk export-this TYPE SOURCE TARGET\n"
                                      "orlisk validate TYPE PATH\n"
                                      "orlisk import FILE --save OUT [--json]\n"
                                      "orlisk export [--offscreen] --type T --source FILE... [--target TEXT]";

namespace {

// Finds the group's entry in the shared table, so that Usage prints the lines of this group alone.
// A null answer would make Usage print every group.
const CommandGroup* Group() {
    for (const CommandGroup& g : CommandGroups())
        if (g.name.compare("orlisk") == 0) return &g;
    return nullptr;
}

// The host's document templates of the files the translator reads, unless
// --extension registered one for the class already.
void RegisterDocumentTemplates() {
    const struct {
        const CRuntimeClass* documentClass;
        const char* docStrings;
    } templates[] = {
        {RUNTIME_CLASS(CPcbDocument), "\nPcb Design\n\nPcb Design (*.pcb)\n.pcb"},
        {RUNTIME_CLASS(CScmDocument), "\nScm Design\n\nScm Design (*.sch)\n.sch"},
        {RUNTIME_CLASS(CPartLibrary), "\nComponent Library\n\nComponent Library (*.cml)\n.cml"},
        {RUNTIME_CLASS(CPcbSymbolLibrary), "\nPcb Symbol Library\n\nPcb Symbol Library (*.psl)\n.psl"},
        {RUNTIME_CLASS(CScmSymbolLibrary), "\nScm Symbol Library\n\nScm Symbol Library (*.ssl)\n.ssl"},
    };
    // Find is asked first, so a template that the class already has stays as it is.
    for (const auto& t : templates)
        if (!CTypedDocTemplate::Find(t.documentClass)) CTypedDocTemplate::Add(t.documentClass, t.docStrings);
}

// Takes the text only when all of it is a decimal number: "5" gives 5, while "5x" fails because
// ptr stops before the x, and an empty text fails with an error code. A leading minus passes here,
// so a caller that needs a range checks it itself.
bool ParseType(const std::string& text, int& type) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, type);
    return ec == std::errc() && ptr == end;
}

// The plug-in's messages as file:line: error ID: text.
class PrintedMessages {
public:
    // The handler keeps a reference to err, so the stream must outlive this object.
    explicit PrintedMessages(std::ostream& err) {
        merrowby::SetMessageHandler([&err](const merrowby::JobMessage& m) {
            if (!m.location.IsEmpty()) err << m.location.str() << ": ";
            err << (m.warning ? "warning " : "error ") << m.id << ": " << m.text.str() << '\n';
        });
    }
    // Leaves no handler at all rather than the one set before, so two of these objects must not
    // overlap.
    ~PrintedMessages() { merrowby::SetMessageHandler(nullptr); }
    PrintedMessages(const PrintedMessages&) = delete;
    PrintedMessages& operator=(const PrintedMessages&) = delete;
};

// Checks the words before anything is loaded, and registers the templates before the plug-in is
// called. The handler for messages is in place only around the call itself.
int RunExportThis(const std::vector<std::string>& args, HostStreams& streams) {
    int type = 0;
    if (args.size() != 3 || !ParseType(args[0], type)) return Usage(Group(), streams);
    RegisterDocumentTemplates();
    HostLibrary library("orlisk", streams.err);
    auto exportThis = library.Export<int (*)(int, const CString&, const CString&)>("ExportThis");
    // Null stands both for a library that did not load and for a missing export; HostLibrary has
    // written the message in either case.
    if (!exportThis) return kFailed;
    PrintedMessages messages(streams.err);
    const int result = exportThis(type, CString(args[1]), CString(args[2]));
    streams.out << "{\"result\": " << result << "}\n";
    // The plug-in's number goes to out unchanged, and 2 is the one value that counts as done: a
    // result of 1 prints {"result": 1} and exits with kFailed.
    return result == 2 ? kDone : kFailed;
}

int RunValidate(const std::vector<std::string>& args, HostStreams& streams) {
    int type = 0;
    if (args.size() != 2 || !ParseType(args[0], type)) return Usage(Group(), streams);
    RegisterDocumentTemplates();
    HostLibrary library("orlisk", streams.err);
    auto validate = library.Export<bool (*)(int, const CString&)>("Validate");
    if (!validate) return kFailed;
    PrintedMessages messages(streams.err);
    const bool valid = validate(type, CString(args[1]));
    streams.out << "{\"result\": " << (valid ? "true" : "false") << "}\n";
    // A source that does not validate still gets its JSON line on out; the exit code repeats the
    // answer.
    return valid ? kDone : kFailed;
}

// The reader's messages as file:line: error ID: text, kept for the summary.
class ImportMessages {
public:
    // The listener holds this object's address, which is why copying is deleted. Each message is
    // printed as it arrives and also copied, so the summary can list them after the import.
    explicit ImportMessages(std::ostream& err)
        : m_previous(SetImportMessageListener([this, &err](const ImportMessage& m) {
              err << m.file.str();
              // A message without a line number prints as file: error ID: text, with no ":0" after
              // the file.
              if (m.line > 0) err << ':' << m.line;
              err << ": " << (m.kind == ImportMessage::kError ? "error" : "warning") << ' ' << m.id << ": "
                  << m.text.str() << '\n';
              m_messages.push_back(m);
          })) {}
    // Puts back the listener found at construction, so these objects can be nested if the inner
    // one goes first.
    ~ImportMessages() { SetImportMessageListener(std::move(m_previous)); }
    ImportMessages(const ImportMessages&) = delete;
    ImportMessages& operator=(const ImportMessages&) = delete;
    const std::vector<ImportMessage>& Messages() const { return m_messages; }

private:
    // Must stay declared before m_previous: members are built in this order, and building
    // m_previous installs the listener that appends here.
    std::vector<ImportMessage> m_messages;
    ImportMessageListener m_previous;
};

int RunImport(const std::vector<std::string>& args, HostStreams& streams) {
    std::string file, out;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The test for a following word means that a trailing --save matches no branch and ends in
        // the usage. So does a second file name, since file is then no longer empty.
        if (args[i] == "--save" && i + 1 < args.size()) out = args[++i];
        else if (args[i] == "--json") json = true;
        else if (file.empty() && args[i].rfind("--", 0) != 0) file = args[i];
        else return Usage(Group(), streams);
    }
    if (file.empty() || out.empty()) return Usage(Group(), streams);
    RegisterDocumentTemplates();
    HostLibrary library("orlisk", streams.err);
    auto isValid = library.Export<bool (*)(const CString&, CTypedDocTemplate*&)>("IsValidImportFile");
    auto import = library.Export<MerrowbyResult (*)(const CString&, CDesign*)>("Import");
    if (!isValid || !import) return kFailed;
    // Two separate channels are opened: the plug-in's job messages are only printed, while the
    // reader's import messages are printed and kept for the JSON.
    PrintedMessages printed(streams.err);
    ImportMessages messages(streams.err);
    CTypedDocTemplate* docTemplate = nullptr;
    // Besides its answer, the check sets docTemplate, which decides below what kind of design is
    // made. It therefore has to run before the import.
    if (!isValid(CString(file), docTemplate)) {
        streams.err << file << ": not a PADS library file that the translator reads\n";
        return kDeclined;
    }
    std::unique_ptr<CDesign> design(CImport::NewDesignFor(docTemplate));
    // The import takes only the source file and the design, so the output path travels as the
    // design's path name and must be set before the call.
    design->SetPathName(CString(out));
    const MerrowbyResult result = import(CString(file), design.get());
    if (json) {
        CHostJsonDocument::Json list = CHostJsonDocument::Json::array();
        for (const ImportMessage& m : messages.Messages())
            list.push_back({{"kind", m.kind == ImportMessage::kError ? "error" : "warning"},
                            {"id", m.id},
                            {"file", m.file.str()},
                            {"line", m.line},
                            {"text", m.text.str()}});
        streams.out << CHostJsonDocument::Json{{"result", static_cast<int>(result)}, {"saved", out}, {"messages", list}}
                           .dump()
                    << '\n';
    }
    return result == MerrowbyComplete ? kDone : kFailed;
}

struct ExportOptions {
    bool offscreen = false;
    // -1 means that no --type was given. The parser accepts only 0 to 5, so its final check can
    // tell the two apart.
    int type = -1;
    std::vector<std::string> sources;
    std::string target;
};

// Reads the options in any order. --source takes words up to the next one that starts with "--":
// "--type 5 --source a.pcb b.pcb --target out.asc" gives type 5, two sources and one target. A
// type and at least one source are required, while the target may be left out.
bool ParseExportOptions(const std::vector<std::string>& args, ExportOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--offscreen") {
            options.offscreen = true;
        } else if (args[i] == "--type" && i + 1 < args.size()) {
            if (!ParseType(args[++i], options.type) || options.type < 0 || options.type > 5) return false;
        } else if (args[i] == "--target" && i + 1 < args.size()) {
            options.target = args[++i];
        } else if (args[i] == "--source") {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) options.sources.push_back(args[++i]);
        } else {
            return false;
        }
    }
    return options.type >= 0 && !options.sources.empty();
}

// The pickers of the transfer dialog answer from the options: the open
// dialog with the sources, the save dialog with the target, the folder
// chooser with the target's folder.
class ScriptedTransferPickers {
public:
    // Both functions keep a reference to options, so the options must live longer than this
    // object; RunExport declares them first.
    explicit ScriptedTransferPickers(const ExportOptions& options) {
        m_files = CFileDialog::SetRunner([&options](CFileDialog& dialog) -> INT_PTR {
            std::vector<CString> paths;
            if (dialog.IsOpenDialog())
                for (const std::string& source : options.sources) paths.emplace_back(source);
            else if (!options.target.empty())
                paths.emplace_back(options.target);
            // Only a save dialog without --target gets here with no path, as the parser refuses an
            // empty source list. It is answered as if the user had cancelled.
            if (paths.empty()) return IDCANCEL;
            dialog.SetSelection(std::move(paths), 1);
            return IDOK;
        });
        m_folders = SetDirectoryChooser([&options](const CString&, CString& chosen, const CString&) {
            const std::string& target = options.target;
            const std::size_t slash = target.find_last_of("/\\");
            // Keeps the separator: "out/board.asc" gives "out/". A target without any separator is
            // passed on whole.
            chosen = CString(slash == std::string::npos ? target : target.substr(0, slash + 1));
            return !chosen.IsEmpty();
        });
    }
    ~ScriptedTransferPickers() {
        // Gives back the runner and the chooser that were set before, which the constructor
        // received in exchange for its own.
        CFileDialog::SetRunner(std::move(m_files));
        SetDirectoryChooser(std::move(m_folders));
    }
    ScriptedTransferPickers(const ScriptedTransferPickers&) = delete;
    ScriptedTransferPickers& operator=(const ScriptedTransferPickers&) = delete;

private:
    CFileDialog::Runner m_files;
    DirectoryChooser m_folders;
};

#ifdef HOSTTOOL_WITH_QT
// The one GUI application of the process, made at first use.
bool EnsureGuiApplication(bool offscreen) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    // Qt allows one application object per process. If a plain QCoreApplication exists already, no
    // QApplication can be made beside it, and widgets need one.
    if (QCoreApplication::instance()) return false;
    // Qt reads this variable while QApplication is constructed, so it has to be set before that.
    // The 1 replaces a value already in the environment.
    if (offscreen) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // like the application, which is never deleted.
    static int argc = 1;
    static char name[] = "hosttool";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return application != nullptr;
}

// Clicks a control of the open transfer dialog; false when it is missing.
bool ClickControl(QWidget& dialog, int id) {
    // Controls are found by object name, for example control_1009 for id 1009. A disabled button
    // is refused because click() on it would do nothing and the script would go on as if it had
    // worked.
    auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("control_%1").arg(id));
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

int RunExport(const std::vector<std::string>& args, HostStreams& streams) {
    ExportOptions options;
    if (!ParseExportOptions(args, options)) return Usage(Group(), streams);
    RegisterDocumentTemplates();
    HostLibrary library("orlisk", streams.err);
    auto exportFunction = library.Export<int (*)(const CString&, CObject*)>("Export");
    if (!exportFunction) return kFailed;
    if (!EnsureGuiApplication(options.offscreen)) {
        streams.err << "orlisk export: needs a GUI application\n";
        return kFailed;
    }
    PrintedMessages messages(streams.err);
    ScriptedTransferPickers pickers(options);
    // The user's part, played once the dialog shows: the item type, the
    // sources, the target, OK.
    bool played = false;
    // The timer only queues the script. It runs once the modal dialog spins its event loop inside
    // exportFunction, which blocks until the dialog closes, so it must be queued before that call.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        // Types 0 to 4 map to buttons 1000 to 1004, but type 5 maps to 1011.
        const int typeButton = options.type == 5 ? 1011 : 1000 + options.type;
        // The chain stops at the first click that fails, so control 1 is pressed only after all
        // the earlier steps worked. Without a target, 1010 is left alone.
        played = ClickControl(*dialog, typeButton) && ClickControl(*dialog, 1009) &&
                 (options.target.empty() || ClickControl(*dialog, 1010)) && ClickControl(*dialog, 1);
        if (!played) {
            // Closes the dialog after a failed step; otherwise it would wait for a user and
            // exportFunction would not return. The active dialog is asked for again, as the clicks
            // may have changed it.
            if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
        }
    });
    CPcbDesign design;
    design.SetPathName("host.pcb");
    const int result = exportFunction(CString("host.pcb"), &design);
    if (!played) streams.err << "orlisk export: the transfer dialog could not be played\n";
    streams.out << "{\"result\": " << result << "}\n";
    return result == 2 ? kDone : kFailed;
}
#else
// Without Qt the words are still parsed first, so a wrong command line gives kBadInput as in the
// other build.
int RunExport(const std::vector<std::string>& args, HostStreams& streams) {
    ExportOptions options;
    if (!ParseExportOptions(args, options)) return Usage(Group(), streams);
    streams.err << "orlisk export: this build has no Qt Widgets for the transfer dialog\n";
    return kFailed;
}
#endif

} // namespace

int RunOrliskCommands(const std::vector<std::string>& args, HostStreams& streams) {
    // With no words the offset is 0, because begin() + 1 would pass the end. The rest is then
    // empty and the call ends in the usage.
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (!args.empty() && args[0] == "export-this") return RunExportThis(rest, streams);
    if (!args.empty() && args[0] == "validate") return RunValidate(rest, streams);
    if (!args.empty() && args[0] == "import") return RunImport(rest, streams);
    if (!args.empty() && args[0] == "export") return RunExport(rest, streams);
    return Usage(Group(), streams);
}

} // namespace marrowick::hosttool
