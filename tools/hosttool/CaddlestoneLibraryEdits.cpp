// hosttool caddlestone copy and edit: the library's copy jobs and editors,
// run headless. Confirmations are answered from --answers in order (No once
// they run out); messages shown are printed with the result.

#include "tools/hosttool/CaddlestoneLibraryEdits.h"

#include "tools/hosttool/CaddlestoneToolOptions.h"
#include "tools/hosttool/HostLibrary.h"

#include "designbasics/designhelpers/CIOop.h"
#include "librarybasics/libraries/CPartToLibrary.h"
#include "librarybasics/libraries/CSymbolToLibrary.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/Libraries.h"
#include "platform/mfc/MessageBox.h"
#include "platform/stannard/CYesNoAllNo.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CDocumentHost.h"
#include "platform/wistram/CTypedDocument.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <ostream>

namespace marrowick::hosttool {

namespace {

using Json = nlohmann::ordered_json;

// Every message box and confirmation of one command, and the answers given.
struct Dialogs {
    // Used up from the front, one for each confirmation.
    std::deque<int> answers;
    Json messages = Json::array();
    Json questions = Json::array();
    MessageBoxHandler previousBox;
    CYesNoAllNo::Answerer previousAnswerer;

    // Both handlers capture this object's address and fill its arrays, so it must stay where it is
    // until the destructor has put the previous handlers back.
    Dialogs() {
        previousBox = SetMessageBoxHandler([this](const CString& text, UINT) {
            messages.push_back(text.str());
            return static_cast<int>(IDOK);
        });
        previousAnswerer = CYesNoAllNo::SetAnswerer([this](const CString& text, const CString&) {
            questions.push_back(text.str());
            // The cast gives both returns the type int, as a lambda without a declared return type
            // needs them to agree.
            if (answers.empty()) return static_cast<int>(IDNO);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    // Objects of this type have to nest: each puts back what it found, so destroying them out of
    // order would bring back a handler of a dead one.
    ~Dialogs() {
        CYesNoAllNo::SetAnswerer(previousAnswerer);
        SetMessageBoxHandler(previousBox);
    }
    // A copy would restore the handlers a second time, while the installed ones still pointed at
    // the first object. Deleting the copy also rules out moving.
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;
};

// Appends to answers, so a repeated --answers adds to the queue. For example, yes,no-all queues
// IDYES and then IDNOTOALL. On false, the words before the bad one have already been added.
bool ParseAnswers(const std::string& list, std::deque<int>& answers) {
    std::size_t start = 0;
    // The test includes the end of the text, so a trailing comma counts as one more, empty word:
    // for "yes," start becomes 4, equal to the size, and the empty word is refused. An empty list
    // is refused the same way.
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string word = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (word == "yes") answers.push_back(IDYES);
        else if (word == "no") answers.push_back(IDNO);
        else if (word == "cancel") answers.push_back(IDCANCEL);
        else if (word == "yes-all") answers.push_back(CYesNoAllNo::IDYESTOALL);
        else if (word == "no-all") answers.push_back(CYesNoAllNo::IDNOTOALL);
        else return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// The job classes are the library's; the tool makes them through its exports.
struct CopyExports {
    using MakePartJob = void (*)(CPartToLibrary*, CWnd*);
    using MakeSymbolJob = void (*)(CSymbolToLibrary*, CWnd*);
    using CopyParts = int (*)(CPartToLibrary*, CPartLibrary*, CString, CRuntimeClass*, bool);
    using CopySymbols = int (*)(CSymbolToLibrary*, CSymbolLibrary*, CString, CRuntimeClass*, bool);

    // Both kinds are looked up although one run uses only one of them, so any lost export stops
    // the command before a library is opened.
    bool Resolve(const HostLibrary& l) {
        makePartJob = l.Export<MakePartJob>("_ZN14CPartToLibraryC1EP4CWnd");
        makeSymbolJob = l.Export<MakeSymbolJob>("_ZN16CSymbolToLibraryC1EP4CWnd");
        // The target is a CString by value, in the linker name and in the pointer type alike; the
        // other arguments are pointers and a flag. Name and type have to change together.
        copyParts = l.Export<CopyParts>("_ZN14CPartToLibrary19AddLibraryToLibraryEP12CPartLibrary7CStringP13CRuntimeClassb");
        copySymbols =
            l.Export<CopySymbols>("_ZN16CSymbolToLibrary19AddLibraryToLibraryEP14CSymbolLibrary7CStringP13CRuntimeClassb");
        return makePartJob && makeSymbolJob && copyParts && copySymbols;
    }

    MakePartJob makePartJob = nullptr;
    MakeSymbolJob makeSymbolJob = nullptr;
    CopyParts copyParts = nullptr;
    CopySymbols copySymbols = nullptr;
};

// A job made by the library's constructor; its virtual destructor frees it.
template <class Job, class Make>
std::unique_ptr<Job> MakeJob(Make make) {
    // Storage of the size this tool sees for the class; the library's constructor then fills it,
    // so both sides must agree on the layout.
    auto* job = static_cast<Job*>(::operator new(sizeof(Job)));
    // The null is the parent window: the jobs run without one.
    make(job, nullptr);
    return std::unique_ptr<Job>(job);
}

// Files each log line by its first word and stores the rest. "written AB 12" adds "AB 12" to
// written, "kept AB" adds "AB" to skipped, and any other first word goes to failed. Without a
// space, find gives npos and npos + 1 wraps to 0, so the whole line is stored.
void AddLog(Json& result, const std::vector<CString>& log) {
    for (const CString& line : log) {
        const std::string text = line.str();
        const std::size_t space = text.find(' ');
        const std::string what = text.substr(0, space);
        const std::string key = what == "written" ? "written" : what == "kept" ? "skipped" : "failed";
        result[key].push_back(text.substr(space + 1));
    }
}

} // namespace

// The shortest valid command has five words: copy, the kind, one source, --to and the target.
// Sources and options may be mixed in any order, and a repeated --to replaces the earlier target.
int RunCaddlestoneCopy(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    if (args.size() < 5 || (args[1] != "parts" && args[1] != "symbols")) return Usage(group, streams);
    const bool parts = args[1] == "parts";
    std::vector<std::string> sources;
    std::string target;
    // Installs the handlers at once; the answers are filled in by the loop below, before any job
    // can ask.
    Dialogs dialogs;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--to" && i + 1 < args.size()) {
            target = args[++i];
        } else if (args[i] == "--answers" && i + 1 < args.size()) {
            if (!ParseAnswers(args[++i], dialogs.answers)) {
                streams.err << "hosttool caddlestone copy: answers are yes, no, cancel, yes-all or no-all, not '"
                            << args[i] << "'\n";
                return kBadInput;
            }
        } else if (args[i].rfind("--", 0) == 0) {
            // The search at position 0 is a prefix test. Besides unknown options this catches --to
            // and --answers when they stand last without a value.
            return Usage(group, streams);
        } else {
            sources.push_back(args[i]);
        }
    }
    if (sources.empty() || target.empty()) return Usage(group, streams);
    HostLibrary library("caddlestone", streams.err);
    if (!library.IsLoaded()) return kFailed;
    CopyExports exports;
    if (!exports.Resolve(library)) return kFailed;

    // The three arrays are created up front, so they are printed even when empty and AddLog only
    // has to append.
    Json result = {{"target", target}, {"written", Json::array()}, {"skipped", Json::array()}, {"failed", Json::array()}};
    for (const std::string& source : sources) {
        // Without this, a source that fails to open could be reported with the error text of an
        // earlier one.
        CAppError::ClearLastError();
        if (parts) {
            CPartLibrary* from = CPartLibrary::OpenReadOnly(CString(source));
            if (!from) {
                // A source that does not open is noted and the next one is tried; the note alone
                // is enough to make the command return kFailed.
                dialogs.messages.push_back(CAppError::GetLastErrorText().str());
                continue;
            }
            auto job = MakeJob<CPartToLibrary>(exports.makePartJob);
            // The returned number is not used; what happened to each part is taken from the job's
            // log.
            exports.copyParts(job.get(), from, CString(target), RUNTIME_CLASS(CPartLibrary), false);
            AddLog(result, job->GetLog());
            // Last use of from: in MFC, closing a document can delete it.
            from->OnCloseDocument();
        } else {
            CSymbolLibrary* from = CSymbolLibrary::OpenReadOnly(CString(source));
            if (!from) {
                dialogs.messages.push_back(CAppError::GetLastErrorText().str());
                continue;
            }
            auto job = MakeJob<CSymbolToLibrary>(exports.makeSymbolJob);
            // Symbols go to a library of the source's own class, whichever symbol kind that is,
            // where parts name one fixed class. The cast is there because the export takes a
            // pointer to non-const.
            exports.copySymbols(job.get(), from, CString(target), const_cast<CRuntimeClass*>(from->GetRuntimeClass()),
                                false);
            AddLog(result, job->GetLog());
            from->OnCloseDocument();
        }
    }
    result["questions"] = dialogs.questions;
    result["messages"] = dialogs.messages;
    streams.out << result.dump() << '\n';
    // Items that were skipped do not make the command fail, but a failed item or any recorded
    // message does, even if everything else was written.
    return result["failed"].empty() && dialogs.messages.empty() ? kDone : kFailed;
}

namespace {

Json PointJson(const CPoint& p) {
    return Json::array({p.x, p.y});
}

// Reads without changing anything: the frame gives origins, layers, grids and extents, the design
// its names, and the document the save version.
Json DesignSummary(const CDesign& design, const CTypedDocument& document) {
    const CDesignFrame& frame = design.Frame();
    Json origins = Json::object();
    // Kinds 1, 2 and 3 are printed as relative, coordinate and symbol; a kind the frame does not
    // have is left out.
    for (int kind : {1, 2, 3})
        if (const COrigin* origin = frame.FindOrigin(kind))
            origins[kind == 1 ? "relative" : kind == 2 ? "coordinate" : "symbol"] = {
                {"at", PointJson(origin->GetPosition())}, {"locked", origin->IsLocked(1)}};
    Json layers = Json::array();
    for (const auto& [name, type] : frame.LayerOrder()) layers.push_back({{"name", name.str()}, {"class", type}});
    Json grids = Json::array();
    POSITION pos = nullptr;
    for (const CGrid* grid = frame.FirstGrid(pos); grid; grid = frame.NextGrid(pos))
        grids.push_back({{"kind", grid->kind}, {"name", grid->name.str()}, {"visible", grid->IsVisible()},
                         {"colour", grid->GetColour()}, {"origin", PointJson(grid->basicOrigin)}});
    const CBox extents = frame.GetExtents();
    // The file name falls back to the document's default when the design has none of its own.
    // Extents are null for an empty box and otherwise left, bottom, right, top.
    return {{"name", design.GetName().str()},
            {"defaultFileName",
             (design.GetDefaultFileName().IsEmpty() ? document.GetDefaultFileName() : design.GetDefaultFileName()).str()},
            {"library", design.GetLibraryName().str()},
            {"version", document.GetSummaryInfo().GetSaveVersion()},
            {"origins", origins},
            {"extents", extents.IsEmpty() ? Json() : Json::array({extents.left, extents.bottom, extents.right, extents.top})},
            {"layers", layers},
            {"grids", grids}};
}

// The tool is the only instance of the host, and opens no other files.
bool NoOtherInstance(CTypedDocTemplate*) {
    return false;
}

CDocument* OpenNoFile(const CString&, bool, bool) {
    return nullptr;
}

// False, which ends the edit command, when the library does not load or the installer is not
// exported.
bool InstallHostHooks(HostStreams& streams) {
    HostLibrary fenmarch("fenmarch", streams.err);
    if (!fenmarch.IsLoaded()) return false;
    using Install = decltype(&CIOop::InitIoopFunctions);
    // The pointer type follows the declaration in CIOop.h, while the name spells out the same
    // parameter list, so a change to the function needs a new name here.
    auto install = fenmarch.Export<Install>(
        "_ZN5CIOop17InitIoopFunctionsEPFP14CTypedDocumentP17CTypedDocTemplateRK7CStringS6_S6_P12COleDocumentEPFP9CDocumen"
        "tbEPFSC_S6_bbEPFvjPFbS1_EbEPFbRS4_EPFbP7CDesignESR_SR_SR_SN_SN_PFSC_S6_bEPFbSP_RbEPFbS3_ESN_SA_PFbS3_S6_S6_S6_"
        "EPFSC_S6_S6_EPFbS6_SP_bbEPFvSP_SP_bEPFbS6_RSP_S17_E");
    if (!install) return false;
    // The hooks go by position: of the 21, OpenNoFile is the third and NoOtherInstance the
    // fourteenth, and the rest are null.
    install(nullptr, nullptr, &OpenNoFile, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, &NoOtherInstance, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return true;
}

} // namespace

// Runs the library's editor function under a headless host, then finds the document it opened and
// prints a summary of its design. Takes three words, or five when --class is given.
int RunCaddlestoneEdit(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    if ((args.size() != 3 && args.size() != 5) || (args[1] != "part" && args[1] != "symbol")) return Usage(group, streams);
    const bool part = args[1] == "part";
    std::string key = part ? "Parts" : "PcbFootprints";
    if (args.size() == 5) {
        if (args[3] != "--class") return Usage(group, streams);
        key = args[4];
    }
    const CRuntimeClass* libraryClass = nullptr;
    for (const ClassKey& k : LibraryClassKeys())
        if (EqualNoCase(key, k.key)) libraryClass = k.documentClass;
    // The second test refuses a mismatch both ways: a part needs the parts library, and a symbol
    // any other. With symbol and --class Parts, part is false and the comparison true, so they
    // differ. The package library is refused for both.
    if (!libraryClass || (part != (libraryClass == RUNTIME_CLASS(CPartLibrary))) ||
        libraryClass == RUNTIME_CLASS(CPackageLibrary)) {
        streams.err << "hosttool caddlestone edit: no library class " << key << " for a " << args[1] << '\n';
        return kBadInput;
    }
    HostLibrary library("caddlestone", streams.err);
    if (!library.IsLoaded()) return kFailed;
    auto editPart = library.Export<bool (*)(const CString&)>("_Z17EditPartInLibraryRK7CString");
    auto editSymbol =
        library.Export<bool (*)(const CString&, const CRuntimeClass*)>("_Z19EditSymbolInLibraryRK7CStringPK13CRuntimeClass");
    if (!editPart || !editSymbol) return kFailed;

    // The editor templates of the host, and a host without windows.
    for (const CRuntimeClass* c : {RUNTIME_CLASS(CPartDocument), RUNTIME_CLASS(CPcbSymDocument),
                                   RUNTIME_CLASS(CScmSymDocument), RUNTIME_CLASS(CPcbDocSymDocument),
                                   RUNTIME_CLASS(CScmDocSymDocument)})
        if (!CTypedDocTemplate::Find(c)) CTypedDocTemplate::Add(c, CString("\n\n\n\n"));
    // Hooks and templates have to be in place before the editor functions are called below.
    if (!InstallHostHooks(streams)) return kFailed;
    // Shared, so the host outlives its replacement further down and its recorded requests can
    // still be printed.
    auto host = std::make_shared<CHeadlessDocumentHost>();
    auto previous = CDocumentHost::Install(host);
    // No answers are queued here, so each confirmation is answered No.
    Dialogs dialogs;
    const CString name(args[2]);
    const bool shown = part ? editPart(name) : editSymbol(name, libraryClass);
    // The previous host goes back as soon as the editor returns, before any result is looked at.
    CDocumentHost::Install(previous);

    // Printed even when the editor was not shown, so the requests and messages can tell why.
    Json result = {{"shown", shown}, {"host", host->Requests()}, {"messages", dialogs.messages}};
    if (shown) {
        const CRuntimeClass* documentClass = part ? RUNTIME_CLASS(CPartDocument)
                                             : libraryClass == RUNTIME_CLASS(CPcbSymbolLibrary) ? RUNTIME_CLASS(CPcbSymDocument)
                                             : libraryClass == RUNTIME_CLASS(CScmSymbolLibrary) ? RUNTIME_CLASS(CScmSymDocument)
                                             : libraryClass == RUNTIME_CLASS(CPcbDocSymbolLibrary) ? RUNTIME_CLASS(CPcbDocSymDocument)
                                                                                                  : RUNTIME_CLASS(CScmDocSymDocument);
        POSITION pos = nullptr;
        // The class is one of the five given a template above, so there is one to find.
        CTypedDocTemplate* editors = CTypedDocTemplate::Find(documentClass);
        // Null when the template has no document or it is not a design document; the result then
        // has no design entry.
        auto* editor = dynamic_cast<CDesignDocument*>(editors->FirstDocument(pos));
        if (editor && editor->GetDesign()) {
            result["design"] = DesignSummary(*editor->GetDesign(), *editor);
            if (part) {
                Json names = Json::array();
                POSITION p = nullptr;
                for (CPart* loaded = editor->GetDesign()->FirstPart(p); loaded; loaded = editor->GetDesign()->NextPart(p))
                    names.push_back(loaded->GetName().str());
                result["design"]["parts"] = names;
            }
            // Closed last, because the summary and the part names are read from the design it
            // holds.
            editor->Close();
        }
    }
    streams.out << result.dump() << '\n';
    return shown ? kDone : kFailed;
}

} // namespace marrowick::hosttool
