// hosttool orlisk: the PADS ASCII translator plug-in.
//
//   export-this TYPE SOURCE TARGET   writes the source as a PADS ASCII file
//   validate TYPE PATH               whether the source of the type opens

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/HostLibrary.h"

#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/Libraries.h"
#include "platform/merrowby/ErrorReport.h"
#include "platform/wistram/CTypedDocument.h"

#include <charconv>
#include <ostream>

namespace marrowick::hosttool {

const std::string_view kOrliskUsage = "orlisk export-this TYPE SOURCE TARGET\n"
                                      "orlisk validate TYPE PATH";

namespace {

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
    for (const auto& t : templates)
        if (!CTypedDocTemplate::Find(t.documentClass)) CTypedDocTemplate::Add(t.documentClass, t.docStrings);
}

bool ParseType(const std::string& text, int& type) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, type);
    return ec == std::errc() && ptr == end;
}

// The plug-in's messages as file:line: error ID: text.
class PrintedMessages {
public:
    explicit PrintedMessages(std::ostream& err) {
        merrowby::SetMessageHandler([&err](const merrowby::JobMessage& m) {
            if (!m.location.IsEmpty()) err << m.location.str() << ": ";
            err << (m.warning ? "warning " : "error ") << m.id << ": " << m.text.str() << '\n';
        });
    }
    ~PrintedMessages() { merrowby::SetMessageHandler(nullptr); }
    PrintedMessages(const PrintedMessages&) = delete;
    PrintedMessages& operator=(const PrintedMessages&) = delete;
};

int RunExportThis(const std::vector<std::string>& args, HostStreams& streams) {
    int type = 0;
    if (args.size() != 3 || !ParseType(args[0], type)) return Usage(Group(), streams);
    RegisterDocumentTemplates();
    HostLibrary library("orlisk", streams.err);
    auto exportThis = library.Export<int (*)(int, const CString&, const CString&)>("ExportThis");
    if (!exportThis) return kFailed;
    PrintedMessages messages(streams.err);
    const int result = exportThis(type, CString(args[1]), CString(args[2]));
    streams.out << "{\"result\": " << result << "}\n";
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
    return valid ? kDone : kFailed;
}

} // namespace

int RunOrliskCommands(const std::vector<std::string>& args, HostStreams& streams) {
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (!args.empty() && args[0] == "export-this") return RunExportThis(rest, streams);
    if (!args.empty() && args[0] == "validate") return RunValidate(rest, streams);
    return Usage(Group(), streams);
}

} // namespace marrowick::hosttool
