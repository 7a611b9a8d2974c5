// hosttool import: the Protel import plug-in (libquillsby.so), loaded by file
// name and driven through its entry points as the host drives it.
//
//   readers                            the type codes that have a reader
//   detect FILE [--mask M]             the code of the reader that takes the file
//   open FILE [--mask M] [--json]      detection, then the import headless
//     [--into DESIGN]                  a netlist read into the board of a host
//                                      design file (the Import entry point)
//     [--library-from FILE]            the parts and footprints of a PCB ASCII
//                                      board or library as the library set
//   mappings NETLIST                   the (part, footprint) pairs of a netlist

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/HostLibrary.h"
#include "tools/hosttool/QuillsbySchematicSummary.h"

#include "librarybasics/libraries/FootprintLibraryWriter.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/corlow/ScmItems.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/dovecrest/CPartMapList.h"
#include "platform/corlow/Libraries.h"
#include "platform/dovecrest/CImport.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/dovecrest/MerrowbyResult.h"
#include "platform/mfc/WindowsPath.h"
#include "platform/wistram/CTypedDocument.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

// Declared at global scope so that the pointer types in Exports name the global class and not a
// new one inside marrowick::hosttool. The commands here only pass null for it.
class CReportFile;

namespace marrowick::hosttool {

const std::string_view kImportUsage = "import readers\n"
                                      "import detect FILE [--mask M]\n"
                                      "import open FILE [--mask M] [--json] [--into DESIGN] [--library-from FILE]\n"
                                      "import mappings NETLIST";

namespace {

using Json = nlohmann::ordered_json;

// What the host may make when no mask is given: the PCB and schematic
// design groups.
constexpr UINT kDefaultMask = 0x6004501A | 0x1881A0;

// Looks the entry up in the shared table, so that a wrong command line prints the usage of this
// group alone.
const CommandGroup* Group() {
    for (const CommandGroup& g : CommandGroups())
        if (g.name == std::string_view("import")) return &g;
    return nullptr;
}

// The entry points, by their plain names, and the reader table by its
// linker name.
struct Exports {
    using IsValidImportFileFn = bool (*)(const CString&, UINT, CTypedDocTemplate*&, void*&);
    using OpenDesignFn = MerrowbyResult (*)(const CString&, CDesignDocument*, UINT, CReportFile*, void*&);
    using CodesFn = std::vector<int> (*)();
    using ImportFn = MerrowbyResult (*)(const CString&, CObject*, UINT, CReportFile*);
    using CreateFn = CImport* (*)(int, bool);
    using LibrarySetFn = void (*)(const CDesign*);

    // Looks up all the exports at once. One that is missing stays null and gets its own message
    // from HostLibrary, so a single run names every export the library lacks.
    explicit Exports(const HostLibrary& l)
        : isValidImportFile(l.Export<IsValidImportFileFn>("IsValidImportFile")),
          openDesign(l.Export<OpenDesignFn>("OpenDesign")),
          codes(l.Export<CodesFn>("_ZN12CReaderTable5CodesEv")),
          import(l.Export<ImportFn>("Import")),
          create(l.Export<CreateFn>("_ZN12CReaderTable6CreateEib")),
          librarySet(l.Export<LibrarySetFn>("_ZN20CImportTargetNetlist13SetLibrarySetEPK7CDesign")) {}

    // Must hold before any member is called. All six are required even for a command that uses one
    // of them.
    bool Complete() const { return isValidImportFile && openDesign && codes && import && create && librarySet; }

    IsValidImportFileFn isValidImportFile;
    OpenDesignFn openDesign;
    CodesFn codes;
    ImportFn import;
    CreateFn create;
    LibrarySetFn librarySet;
};

struct Options {
    std::string file;
    UINT mask = kDefaultMask;
    bool json = false;
    // A host design file whose board a netlist is read into.
    std::string into;
    // A PCB ASCII board or library that serves as the library set.
    std::string libraryFrom;
};

// FILE [--mask M] [--json]; false for anything else.
bool ParseOptions(const std::vector<std::string>& args, bool jsonAllowed, Options& options, std::ostream& err) {
    // Starts at 1 because args still holds the subcommand's name at index 0.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--mask" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            char* end = nullptr;
            // Base 0 lets the prefix choose the notation: "0x10" and "16" both give 16, and "020"
            // is read as octal, also 16.
            const unsigned long mask = std::strtoul(text.c_str(), &end, 0);
            // Refuses an empty text, trailing characters such as the z in "0x8z", and values that
            // do not fit in 32 bits. Without the last test, 0x100000000 would be cut to 0 by the
            // cast below.
            if (text.empty() || *end != '\0' || mask > 0xFFFFFFFFul) {
                err << "hosttool import: not a mask: " << text << '\n';
                return false;
            }
            options.mask = static_cast<UINT>(mask);
        } else if (args[i] == "--json" && jsonAllowed) {
            options.json = true;
        } else if (args[i] == "--into" && jsonAllowed && i + 1 < args.size()) {
            options.into = args[++i];
        } else if (args[i] == "--library-from" && jsonAllowed && i + 1 < args.size()) {
            options.libraryFrom = args[++i];
        } else if (options.file.empty() && args[i].rfind("--", 0) != 0) {
            options.file = args[i];
        } else {
            // Reached by an unknown option, an option whose value is missing, a second file name,
            // and also by --json, --into or --library-from when the subcommand is not open. The
            // caller answers with the usage.
            return false;
        }
    }
    return !options.file.empty();
}

// The host registers a template per document kind at start-up; kinds that
// a --extension option registered already keep theirs.
void RegisterTemplates() {
    struct Kind {
        const CRuntimeClass* documentClass;
        const char* docStrings;
    };
    const Kind kinds[] = {
        {RUNTIME_CLASS(CPcbDocument), "\nPCB Design\n\nPCB Designs (*.pcb)\n.pcb"},
        {RUNTIME_CLASS(CScmDocument), "\nSchematic Design\n\nSchematic Designs (*.sch)\n.sch"},
        {RUNTIME_CLASS(CPartLibrary), "\nParts\n\nPart Libraries (*.plb)\n.plb"},
        {RUNTIME_CLASS(CPcbSymbolLibrary), "\nFootprints\n\nFootprint Libraries (*.psl)\n.psl"},
        {RUNTIME_CLASS(CScmSymbolLibrary), "\nSymbols\n\nSymbol Libraries (*.ssl)\n.ssl"},
    };
    // A class that has a template already is skipped, so an earlier registration wins over this
    // table.
    for (const Kind& k : kinds)
        if (!CTypedDocTemplate::Find(k.documentClass)) CTypedDocTemplate::Add(k.documentClass, k.docStrings);
}

void PrintMessage(const ImportMessage& m, std::ostream& err) {
    err << m.file.str();
    // Messages that belong to no line leave the number out: "a.net: error ..." rather than
    // "a.net:0: error ...".
    if (m.line > 0) err << ':' << m.line;
    err << ": " << (m.kind == ImportMessage::kError ? "error" : "warning") << ' ' << m.id << ": " << m.text.str()
        << '\n';
}

// Messages of the imports go to err (and into the summary) while it lives.
class MessageSink {
public:
    // Installs a listener that holds this object's address and the stream, so both must stay in
    // place while an import runs. Every message is printed at once and kept for the summary.
    explicit MessageSink(std::ostream& err)
        : m_previous(SetImportMessageListener([this, &err](const ImportMessage& m) {
              PrintMessage(m, err);
              m_messages.push_back(m);
          })) {}
    // Puts back the listener that was active before, so sinks must end in the reverse order of
    // their making.
    ~MessageSink() { SetImportMessageListener(std::move(m_previous)); }
    const std::vector<ImportMessage>& Messages() const { return m_messages; }

private:
    // Has to come before m_previous, whose initializer installs the listener that writes here.
    std::vector<ImportMessage> m_messages;
    ImportMessageListener m_previous;
};

// What the import handed to the library set, in order: where a footprint
// library is enabled, the library it went into and how ("written", or
// "kept" when the library already held one of that name).
struct LibraryEntry {
    std::string name;
    int pads = 0;
    // Empty when no library took the footprint. The summary then shows only the name and the pad
    // count.
    std::string library;
    std::string outcome;
    std::string reason;
};

// Takes the footprints an import hands to the library set while it lives,
// writing them into the first enabled footprint library through the
// library basics library.
class LibraryRecorder {
public:
    LibraryRecorder()
        : m_previous(CImport::SetLibrarySink([this](CDesign& design, CSymbol& footprint, bool, CString& reason) {
              return Add(design, footprint, reason);
          })) {
        // Load messages go to a private stream and not to the user, because this library is
        // optional here: without it m_write stays null and footprints are just recorded.
        // m_loadErrors is declared before m_caddlestone since HostLibrary keeps a reference to it.
        m_caddlestone = std::make_unique<HostLibrary>("caddlestone", m_loadErrors);
        if (m_caddlestone->IsLoaded())
            m_write = m_caddlestone->Export<WriteFootprint>("_Z24AddFootprintToLibrarySetRK7CDesignRK7CSymbol");
    }
    // Puts the earlier sink back before the members that the current one uses are destroyed.
    ~LibraryRecorder() { CImport::SetLibrarySink(std::move(m_previous)); }
    const std::vector<LibraryEntry>& Entries() const { return m_entries; }

private:
    using WriteFootprint = FootprintWriteResult (*)(const CDesign&, const CSymbol&);

    // Called through the sink for each footprint handed over. True means it was dealt with, which
    // includes the cases where no writer is loaded or the writer names no library file; these are
    // recorded with name and pad count only.
    bool Add(CDesign& design, CSymbol& footprint, CString& reason) {
        LibraryEntry entry{footprint.GetName().str(), footprint.GetPadCount(), {}, {}, {}};
        if (m_write) {
            const FootprintWriteResult written = m_write(design, footprint);
            if (!written.libraryFile.IsEmpty()) {
                entry.library = written.libraryFile.str();
                entry.outcome = written.outcome == FootprintWrite::kWritten ? "written"
                                : written.outcome == FootprintWrite::kKept  ? "kept"
                                                                            : "failed";
                entry.reason = written.reason.str();
                if (written.outcome == FootprintWrite::kFailed) {
                    // Tells the import why through the sink's own parameter. Returning here skips
                    // m_entries, so a footprint whose write failed is not listed in the summary.
                    reason = written.reason;
                    return false;
                }
            }
        }
        m_entries.push_back(entry);
        return true;
    }

    std::vector<LibraryEntry> m_entries;
    CImport::LibrarySink m_previous;
    std::ostringstream m_loadErrors;
    std::unique_ptr<HostLibrary> m_caddlestone;
    WriteFootprint m_write = nullptr;
};

// Design units to mils at 2540 units each: 25400 gives 10.0. Dividing by a double keeps fractions,
// so 1270 gives 0.5.
double Mil(int units) {
    return units / 2540.0;
}

// Stored angles count 100000 to the degree, so 9000000 gives 90.0.
double Degrees(int angle) {
    return angle / 100000.0;
}

// Describes a component by its first symbol instance only. Without an instance the footprint is
// null, and without a placement the position, rotation and side are null too, so that an unplaced
// component cannot be mistaken for one at 0, 0.
Json ComponentSummary(const CComponent& c) {
    const CSymbolInstance* instance = c.FirstSymbolInstance();
    const bool placed = instance && instance->IsPlaced();
    return {{"name", c.GetName().str()},
            {"part", c.GetPart() ? Json(c.GetPart()->GetName().str()) : Json(nullptr)},
            {"footprint", instance ? Json(instance->GetSymbol()->GetName().str()) : Json(nullptr)},
            {"x", placed ? Json(Mil(instance->GetPosition().x)) : Json(nullptr)},
            {"y", placed ? Json(Mil(instance->GetPosition().y)) : Json(nullptr)},
            {"rotation", placed ? Json(Degrees(instance->GetRotation())) : Json(nullptr)},
            {"bottom", placed ? Json(instance->IsMirrored()) : Json(nullptr)},
            {"page", nullptr}};
}

Json PartsSummary(const CDesign& design) {
    Json parts = Json::array();
    POSITION pos = nullptr;
    // pos is the list's cursor, moved by FirstPart and NextPart, and a null part ends the walk. A
    // part without a body is still listed, with no pins.
    for (const CPart* p = design.FirstPart(pos); p; p = design.NextPart(pos)) {
        Json pins = Json::array();
        if (p->GetBody())
            for (const auto& pin : p->GetBody()->Pins()) pins.push_back({pin->GetPcbPin().str(), pin->GetName().str()});
        parts.push_back({{"name", p->GetName().str()}, {"pins", pins}});
    }
    return parts;
}

// A net's pins as "COMPONENT.PAD", in the order they joined it.
Json NetPins(const CNet& net) {
    Json pins = Json::array();
    for (const CNode* node : net.Nodes()) {
        // Nodes that are not pads, such as vias, fail the cast and are skipped, as are pads with
        // no owning component to name. The list can thus be shorter than the net's node list. An
        // entry looks like "U1.3".
        const auto* pad = dynamic_cast<const CPad*>(node);
        const CSymbolInstance* instance = pad ? pad->GetSymbolInstance() : nullptr;
        if (instance && instance->GetOwner())
            pins.push_back(instance->GetOwner()->GetName().str() + "." + pad->GetName().str());
    }
    return pins;
}

// The net classes of a board with their styles and width limits (mil;
// null where none is set).
Json NetClassesSummary(const CPcbItems& items) {
    Json classes = Json::array();
    for (const auto& c : items.NetClasses()) {
        // The rules are optional, so limits may be null; both widths are then null as well. A
        // width of 0 or less also counts as not set, while 25400 gives 10.0.
        const CTrackLayerRules* limits = c->trackLayerRules ? &*c->trackLayerRules : nullptr;
        auto width = [](long w) { return w > 0 ? Json(Mil(static_cast<int>(w))) : Json(nullptr); };
        classes.push_back({{"name", c->GetName().str()},
                           {"track_style", c->trackStyle ? Json(c->trackStyle->GetName().str()) : Json(nullptr)},
                           {"via_style", c->viaStyle ? Json(c->viaStyle->GetName().str()) : Json(nullptr)},
                           {"min_width", limits ? width(limits->minimumTrackWidth) : Json(nullptr)},
                           {"max_width", limits ? width(limits->maximumTrackWidth) : Json(nullptr)}});
    }
    return classes;
}

// Pads and vias that lie under a template of their net.
int UnderTemplateCount(const CPcbItems& items) {
    // Walks the nodes net by net, so one that belongs to no net is not counted. A node adds 1 when
    // it has attribute 26, whatever that attribute holds.
    int count = 0;
    for (const auto& n : items.Nets())
        for (const CNode* node : n->Nodes()) count += node->FindAttribute(26) ? 1 : 0;
    return count;
}

// The canonical summary of the imported design, in design order. Parts of
// the design model that do not exist yet are empty.
Json Summary(MerrowbyResult result, int code, const CDesign& design, const std::vector<ImportMessage>& messages,
             const std::vector<LibraryEntry>& library) {
    Json list = Json::array();
    for (const ImportMessage& m : messages)
        list.push_back({{"kind", m.kind == ImportMessage::kError ? "error" : "warning"},
                        {"id", m.id},
                        {"file", m.file.str()},
                        {"line", m.line},
                        {"text", m.text.str()}});
    Json components = Json::array();
    for (int i = 0; i < design.GetComponentCount(); ++i) components.push_back(ComponentSummary(*design.GetComponentAt(i)));
    Json layers = Json::array();
    Json nets = Json::array();
    int vias = 0, tracks = 0, coppers = 0, areas = 0, templates = 0, texts = 0, underTemplate = 0;
    Json netClasses = Json::array();
    // Stays null when the design has no board items or when the rules give a negative gap. A gap
    // of 0 is a real value and prints as 0.0.
    Json spacing = nullptr;
    // For a design without board items, the lists filled below stay empty and their counts stay 0,
    // so the summary has the same keys for every kind of design.
    if (design.HasPcbItems()) {
        // PcbItems() is called on a non-const design, hence the cast. The code below must go on
        // only reading, as the callers rely on an unchanged design.
        CPcbItems& items = const_cast<CDesign&>(design).PcbItems();
        for (const CLayer* l : items.OrderedLayers())
            layers.push_back({{"name", l->GetName().str()},
                              {"copper", l->IsElectrical()},
                              {"number", l->order >= 0 ? Json(l->order) : Json(nullptr)}});
        for (const auto& n : items.Nets()) {
            int netVias = 0;
            for (const CNode* node : n->Nodes()) netVias += dynamic_cast<const CVia*>(node) ? 1 : 0;
            const std::size_t netTracks = n->Items(CNet::kTrack).size();
            nets.push_back({{"name", n->GetName().str()},
                            {"user", n->IsUserDefinedName()},
                            {"pins", NetPins(*n)},
                            {"tracks", netTracks},
                            {"vias", netVias}});
            // These two totals are sums over the nets, so vias and tracks outside any net are left
            // out. The counts of coppers, areas, templates and texts come from the board's own
            // lists instead.
            vias += netVias;
            tracks += static_cast<int>(netTracks);
        }
        coppers = static_cast<int>(items.Coppers().size());
        areas = static_cast<int>(items.Areas().size());
        templates = static_cast<int>(items.Templates().size());
        texts = static_cast<int>(items.Texts().size());
        netClasses = NetClassesSummary(items);
        underTemplate = UnderTemplateCount(items);
        const long gap = items.SpacingRules().GetSpacing(kTrackItem, nullptr, kTrackItem, nullptr, -1, CString(), CString());
        if (gap >= 0) spacing = Mil(static_cast<int>(gap));
    }
    Json footprints = Json::array();
    for (const LibraryEntry& e : library) {
        footprints.push_back({{"name", e.name}, {"pads", e.pads}});
        // The keys for the library and the outcome appear only for a footprint that a library
        // took, and the reason only when there is one.
        if (!e.library.empty()) {
            footprints.back()["library"] = e.library;
            footprints.back()["outcome"] = e.outcome;
            if (!e.reason.empty()) footprints.back()["reason"] = e.reason;
        }
    }
    return {{"result", static_cast<int>(result)},
            {"reader", code},
            {"messages", list},
            {"layers", layers},
            {"components", components},
            {"parts", PartsSummary(design)},
            {"nets", nets},
            {"net_classes", netClasses},
            {"spacing", spacing},
            {"pages", Json::array()},
            {"library", {{"footprints", footprints}, {"parts", Json::array()}, {"symbols", Json::array()}}},
            {"counts",
             {{"vias", vias},
              {"tracks", tracks},
              {"coppers", coppers},
              {"areas", areas},
              {"templates", templates},
              {"under_template", underTemplate},
              {"texts", texts},
              {"buses", 0},
              {"blocks", 0}}}};
}

int Readers(const Exports& e, HostStreams& streams) {
    streams.out << Json{{"readers", e.codes()}}.dump() << '\n';
    return kDone;
}

int Detect(const Exports& e, const Options& o, HostStreams& streams) {
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    // Detection fills two outputs: the template and a handle. The handle points to an int on the
    // heap that holds the reader's code.
    if (!e.isValidImportFile(CString(o.file), o.mask, docTemplate, handle)) {
        // A file that no reader takes is an answer too: out gets {"code": null} and the exit code
        // is kDeclined.
        streams.out << Json{{"code", nullptr}}.dump() << '\n';
        return kDeclined;
    }
    // The code must be copied before the handle is deleted.
    const int code = *static_cast<int*>(handle);
    // The host frees a handle it does not hand on to OpenDesign.
    delete static_cast<int*>(handle);
    streams.out << Json{{"code", code}}.dump() << '\n';
    return kDone;
}

// A netlist read into the board of a host design file through the Import
// entry point, as the host reads one into an open board.
int OpenInto(const Exports& e, const Options& o, HostStreams& streams) {
    // The sink and the recorder are set up before the import and live to the end of the function,
    // so the summary can still read what they collected.
    MessageSink sink(streams.err);
    LibraryRecorder library;
    CPcbDesign design;
    std::string error;
    if (!PcbDesignForm::ReadFile(o.into, design, error)) {
        streams.err << error << '\n';
        return kBadInput;
    }
    CPcbDocument document;
    // The design is a local, lent to the document for the one call and taken back before either is
    // destroyed.
    document.SetDesign(&design);
    const MerrowbyResult result = e.import(CString(o.file), &document, o.mask, nullptr);
    document.SetDesign(nullptr);
    // The Import entry point reports no reader code, so the summary is given 5, the code with
    // which Mappings creates the netlist reader. The JSON is written for a failed import as well.
    if (o.json) streams.out << Summary(result, 5, design, sink.Messages(), library.Entries()).dump() << '\n';
    if (result == MerrowbyComplete) return kDone;
    // Written only if the import gave no message, so that a failure never ends without a word.
    if (sink.Messages().empty()) streams.err << o.file << ": the import did not finish\n";
    return kFailed;
}

// The mapping pass of the netlist reader: the pairs it collects.
int Mappings(const Exports& e, const Options& o, HostStreams& streams) {
    MessageSink sink(streams.err);
    std::unique_ptr<CImport> reader(e.create(5, false));
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    // create may give null, which is tested first. The file is checked on the same reader object
    // that is asked for its mappings afterwards, so the order matters.
    if (!reader || !reader->IsValidFile(CString(o.file), 0x8, docTemplate, handle)) {
        streams.err << o.file << ": not a netlist\n";
        return kDeclined;
    }
    const CPartMapList* maps = reader->GetPartMappings();
    Json pairs = Json::array();
    // A reader without a mapping list gives an empty array instead of an error.
    for (int i = 0; maps && i < maps->GetCount(); ++i)
        pairs.push_back({maps->GetAt(i).part.str(), maps->GetAt(i).footprint.str()});
    streams.out << Json{{"mappings", pairs}}.dump() << '\n';
    return kDone;
}

// The library set of a run: a scratch design read from a file, offered to
// the netlist reader while the run lasts.
class LibrarySet {
public:
    explicit LibrarySet(const Exports& e) : m_exports(e) {}
    ~LibrarySet() {
        // Withdraws the design from the plug-in while it still exists: this body runs before
        // m_design is destroyed. m_design is set only after a successful Load, so nothing is
        // withdrawn that was not offered.
        if (m_design) m_exports.librarySet(nullptr);
    }
    LibrarySet(const LibrarySet&) = delete;
    LibrarySet& operator=(const LibrarySet&) = delete;

    // Detects the file's reader, imports it into a new board, and offers that board to the netlist
    // reader only if the import completed. Detection and import get the same mask, and the handle
    // from the first goes on to the second.
    bool Load(const std::string& file, HostStreams& streams) {
        CTypedDocTemplate* docTemplate = nullptr;
        void* handle = nullptr;
        constexpr UINT kBoardsAndLibraries = 0x4000 | 0x10005;
        if (!m_exports.isValidImportFile(CString(file), kBoardsAndLibraries, docTemplate, handle)) {
            streams.err << file << ": not a board or library the plug-in reads\n";
            return false;
        }
        m_design = std::make_unique<CPcbDesign>();
        CPcbDocument document;
        document.SetDesign(m_design.get());
        const MerrowbyResult result =
            m_exports.openDesign(CString(file), &document, kBoardsAndLibraries, nullptr, handle);
        document.SetDesign(nullptr);
        if (result != MerrowbyComplete) {
            streams.err << file << ": the library did not load\n";
            // Dropping the design also tells the destructor that there is nothing to withdraw.
            m_design.reset();
            return false;
        }
        m_exports.librarySet(m_design.get());
        return true;
    }

private:
    const Exports& m_exports;
    std::unique_ptr<CPcbDesign> m_design;
};

int Open(const Exports& e, const Options& o, HostStreams& streams) {
    // Declared first so that it is destroyed last and the set stays on offer during the whole
    // import. It is loaded before the sink and the recorder exist, so messages and footprints from
    // that file do not appear in the summary.
    LibrarySet librarySet(e);
    if (!o.libraryFrom.empty() && !librarySet.Load(o.libraryFrom, streams)) return kBadInput;
    if (!o.into.empty()) return OpenInto(e, o, streams);
    MessageSink sink(streams.err);
    LibraryRecorder library;
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    if (!e.isValidImportFile(CString(o.file), o.mask, docTemplate, handle)) {
        streams.err << o.file << ": no reader of the plug-in takes the file for mask "
                    << CString::Formatted("0x%X", o.mask).str() << '\n';
        return kDeclined;
    }
    // Copied now because the handle is handed on to OpenDesign below and must not be used after
    // that.
    const int code = *static_cast<int*>(handle);
    // The template chosen by detection decides whether a board, a schematic or a library design is
    // made, so detection has to come first.
    std::unique_ptr<CDesign> design(CImport::NewDesignFor(docTemplate));
    CDesignDocument document;
    document.SetDesign(design.get());
    const MerrowbyResult result = e.openDesign(CString(o.file), &document, o.mask, nullptr, handle);
    if (o.json) {
        Json summary = Summary(result, code, *design, sink.Messages(), library.Entries());
        // Only a schematic design gets this step, which works on the summary built above before it
        // is printed.
        if (design->IsKindOf(RUNTIME_CLASS(CScmDesign))) AddSchematicSummary(summary, *design);
        streams.out << summary.dump() << '\n';
    }
    if (result == MerrowbyComplete) return kDone;
    if (sink.Messages().empty()) streams.err << o.file << ": the import did not finish\n";
    return kFailed;
}

} // namespace

// Checks the whole command line and the input file before it loads the plug-in, so simple mistakes
// are reported without it. Then come the exports, the templates and the subcommand.
int RunImportCommands(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.empty()) return Usage(Group(), streams);
    const std::string& command = args.front();
    Options options;
    if (command == "readers") {
        if (args.size() != 1) return Usage(Group(), streams);
    } else if (command == "detect" || command == "open" || command == "mappings") {
        // Passes args with the command still in front, as ParseOptions expects. Only open may use
        // the options beyond --mask.
        if (!ParseOptions(args, command == "open", options, streams.err)) return Usage(Group(), streams);
    } else {
        return Usage(Group(), streams);
    }

    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be examined counts as no such
    // file. The readers command has no file and skips the test.
    if (!options.file.empty() && !std::filesystem::is_regular_file(ResolvePathCase(options.file), ec)) {
        streams.err << options.file << ": no such file\n";
        return kBadInput;
    }

    HostLibrary library("quillsby", streams.err);
    if (!library.IsLoaded()) return kFailed;
    Exports exports(library);
    if (!exports.Complete()) return kFailed;
    // Has to come before the commands run, since detection answers with one of the registered
    // templates.
    RegisterTemplates();
    if (command == "readers") return Readers(exports, streams);
    if (command == "detect") return Detect(exports, options, streams);
    if (command == "mappings") return Mappings(exports, options, streams);
    // Only open is left here, as other names were turned away above.
    return Open(exports, options, streams);
}

} // namespace marrowick::hosttool
