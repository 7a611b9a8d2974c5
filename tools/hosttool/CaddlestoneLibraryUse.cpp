// hosttool caddlestone library and design: library files in the JSON host
// form, and scripts of library operations run through libcaddlestone.so on
// a new design.

#include "tools/hosttool/CaddlestoneLibraryUse.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/Libraries.h"
#include "platform/corlow/LibraryForm.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/TextUtilities.h"
#include "tools/hosttool/CaddlestoneToolOptions.h"
#include "tools/hosttool/HostLibrary.h"

#include <memory>
#include <ostream>

namespace marrowick::hosttool {

namespace {

using Json = CHostJsonDocument::Json;

// The words after make are the kind, the library file to write and the JSON fixture to read. All
// input is checked before the file is written.
int MakeLibrary(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    if (args.size() != 5) return Usage(group, streams);
    LibraryKind kind;
    if (!LibraryForm::KindFromName(args[2], kind)) {
        streams.err << "hosttool caddlestone: no library kind named " << args[2]
                    << " (parts, pcb-symbols, scm-symbols, pcb-doc-symbols, scm-doc-symbols)\n";
        return kBadInput;
    }
    CHostJsonDocument document;
    std::string error;
    // Check runs only on a document that could be read; whichever of the two fails leaves its
    // message in error.
    if (!document.Read(args[4], error) || !LibraryForm::Check(document, error)) {
        streams.err << error << '\n';
        return kBadInput;
    }
    // The kind is given twice, on the command line and in the fixture, and both must agree: parts
    // with a fixture of scm-symbols is refused. The message is tied to the fixture's own kind
    // value.
    if (document.Root()["kind"] != LibraryForm::KindName(kind)) {
        streams.err << document.Message(document.Root()["kind"], std::string("the fixture is a library of ") +
                                                                     document.Root()["kind"].get<std::string>() +
                                                                     ", not " + args[2])
                    << '\n';
        return kBadInput;
    }
    // From here a failure is kFailed and not kBadInput, since the input has passed its checks.
    if (!CLibraryContent::Write(args[3], document.Root(), error)) {
        streams.err << error << '\n';
        return kFailed;
    }
    // A fixture without items counts as zero.
    streams.out << Json{{"library", args[3]}, {"kind", args[2]}, {"items", document.Root().value("items", Json::array()).size()}}.dump()
                << '\n';
    return kDone;
}

// Every item read back through the library documents, in the same form.
int DumpLibrary(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    if (args.size() != 3) return Usage(group, streams);
    std::string error;
    // Gives the kind and the entry names; the items themselves are then read through the library
    // class for that kind.
    auto file = CLibraryContent::Load(args[2], error);
    if (!file) {
        streams.err << error << '\n';
        return kBadInput;
    }
    Json items = Json::array();
    if (LibraryForm::IsSymbolKind(file->GetKind())) {
        // The deleter closes the document instead of deleting it, so the library is closed on
        // every way out of the block.
        std::unique_ptr<CSymbolLibrary, void (*)(CSymbolLibrary*)> library(
            CSymbolLibrary::OpenReadOnly(CString(args[2])), [](CSymbolLibrary* l) { l->OnCloseDocument(); });
        for (const CLibraryContent::Entry& entry : file->Entries()) {
            // Each item read is owned here and freed before the next one, so a large library is
            // not held in memory as objects all at once.
            std::unique_ptr<CDesign> symbol(library->Read(entry.name));
            items.push_back(LibraryForm::WriteSymbol(*symbol));
        }
    } else {
        std::unique_ptr<CPartLibrary, void (*)(CPartLibrary*)> library(
            CPartLibrary::OpenReadOnly(CString(args[2])), [](CPartLibrary* l) { l->OnCloseDocument(); });
        for (const CLibraryContent::Entry& entry : file->Entries()) {
            std::unique_ptr<CPart> part(library->Read(entry.name, true));
            items.push_back(LibraryForm::WritePart(*part));
        }
    }
    Json out = {{"kind", LibraryForm::KindName(file->GetKind())}};
    // Copied only when the file has it, so the dump does not gain a key that the library lacks.
    if (file->Document().contains("attributeNames")) out["attributeNames"] = file->Document()["attributeNames"];
    out["items"] = items;
    streams.out << out.dump(2) << '\n';
    return kDone;
}

// The exports the design script calls, by their linker names.
struct DesignExports {
    // The last argument is an out flag, printed by the get-part step as added.
    CPart* (*getPart)(CDesign*, const CString&, bool*) = nullptr;
    bool (*findPartName)(CDesign*, const CString&) = nullptr;
    bool (*findSymbol)(const CString&, CLibraryList*, CString&) = nullptr;
    CComponent* (*addComponent)(CDesign*, const CString&, const CString&, const CString&, const CString&, bool,
                                CStringList*, bool) = nullptr;
    void (*deleteAssocParts)(CDesign*, CPart*, CSymbol*, bool, int) = nullptr;
    CSymbolInstance* (*addSymbolInstance)(CDesign*, const CString&, const CRuntimeClass*, const CString&,
                                          CDesignItem*) = nullptr;
    bool (*checkVersions)(CDesign*, const CString&, const CString&) = nullptr;
    // A member of CLibraryInfo by its linker name, but called without an object, so it has to stay
    // a static member.
    CLibraryList* (*getLibraryList)(const CRuntimeClass*) = nullptr;

    // All eight are required before the first step runs, so a script cannot stop halfway for want
    // of an export.
    bool Resolve(const HostLibrary& l) {
        getPart = l.Export<decltype(getPart)>("_Z7GetPartP7CDesignRK7CStringPb");
        findPartName = l.Export<decltype(findPartName)>("_Z12FindPartNameP7CDesignRK7CString");
        findSymbol = l.Export<decltype(findSymbol)>("_Z10FindSymbolRK7CStringP12CLibraryListRS_");
        addComponent = l.Export<decltype(addComponent)>("_Z13AddComponent1P7CDesignRK7CStringS3_S3_S3_bP11CStringListb");
        deleteAssocParts = l.Export<decltype(deleteAssocParts)>("_Z16DeleteAssocPartsP7CDesignP5CPartP7CSymbolbi");
        addSymbolInstance = l.Export<decltype(addSymbolInstance)>(
            "_Z17AddSymbolInstanceP7CDesignRK7CStringPK13CRuntimeClassS3_P11CDesignItem");
        checkVersions = l.Export<decltype(checkVersions)>("_Z26CheckPartAndSymbolVersionsP7CDesignRK7CStringS3_");
        getLibraryList = l.Export<decltype(getLibraryList)>("_ZN12CLibraryInfo14GetLibraryListEPK13CRuntimeClass");
        return getPart && findPartName && findSymbol && addComponent && deleteAssocParts && addSymbolInstance &&
               checkVersions && getLibraryList;
    }
};

// Gives the parts, the components with their symbols and attributes, the associated part totals,
// and the symbol instances that belong to the design itself.
Json Dump(const CDesign& design) {
    Json parts = Json::array();
    // Left unset because each First call sets it and each Next call moves it on, so one variable
    // serves the four lists in turn.
    POSITION pos;
    for (CPart* part = design.FirstPart(pos); part; part = design.NextPart(pos))
        parts.push_back({{"name", part->GetName().str()}, {"version", part->GetVersion()}});
    Json components = Json::array();
    for (CComponent* component = design.FirstComponent(pos); component; component = design.NextComponent(pos)) {
        Json symbols = Json::array();
        // Needs its own position: sharing pos would lose the place in the component list.
        POSITION at;
        for (CSymbolInstance* instance = component->FirstSymbolInstance(at); instance;
             instance = component->NextSymbolInstance(at))
            symbols.push_back(instance->GetSymbol()->GetName().str());
        Json attributes = Json::object();
        for (const CAttribute& attribute : component->GetAttributes())
            attributes[attribute.name.str()] = attribute.value.str();
        // A component without a part is printed with an empty part name.
        components.push_back({{"name", component->GetName().str()},
                              {"part", component->GetPart() ? component->GetPart()->GetName().str() : ""},
                              {"symbols", symbols},
                              {"attributes", attributes}});
    }
    Json totals = Json::array();
    for (CAssocPart* entry = design.FirstAssocPart(pos); entry; entry = design.NextAssocPart(pos))
        totals.push_back({{"name", entry->GetPartName().str()},
                          {"quantity", entry->GetQuantity()},
                          {"minQuantity", entry->GetMinQuantity()}});
    Json docSymbols = Json::array();
    for (CSymbolInstance* instance = design.FirstSymbolInstance(pos); instance;
         instance = design.NextSymbolInstance(pos))
        docSymbols.push_back(instance->GetSymbol()->GetName().str());
    return {{"parts", parts}, {"components", components}, {"assocParts", totals}, {"docSymbols", docSymbols}};
}

// One script step with the checks on its keys. It holds only references, so passing it by value is
// cheap, but the script and the error text must outlive it. Each check returns false with error
// set, so checks can be chained with || and the first failure is the one reported.
struct Step {
    const CHostJsonDocument& script;
    const Json& step;
    std::string& error;

    // Refuses any key not in the list, so a mistyped optional key is an error and not silently
    // ignored. op is allowed without being listed.
    bool Keys(std::initializer_list<const char*> keys) {
        for (auto it = step.begin(); it != step.end(); ++it) {
            bool known = it.key() == "op";
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) {
                error = script.Message(it.value(), "unknown key \"" + it.key() + "\" in step " + step["op"].dump());
                return false;
            }
        }
        return true;
    }
    // An absent optional key returns true and leaves out as it was; a value of the wrong type is
    // an error even when the key is optional.
    bool Text(const char* key, CString& out, bool required) {
        auto it = step.find(key);
        if (it == step.end()) {
            if (required) error = script.Message(step, std::string("the step needs \"") + key + "\"");
            return !required;
        }
        if (!it->is_string()) {
            error = script.Message(*it, std::string("\"") + key + "\" must be a text");
            return false;
        }
        out = CString(it->get<std::string>());
        return true;
    }
    // Flags are optional: an absent key leaves the default that the caller put in out.
    bool Flag(const char* key, bool& out) {
        auto it = step.find(key);
        if (it == step.end()) return true;
        if (!it->is_boolean()) {
            error = script.Message(*it, std::string("\"") + key + "\" must be true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    // The key is required. On false, out may already hold a class, so callers must not use it.
    bool LibraryClass(const char* key, const CRuntimeClass*& out) {
        CString name;
        if (!Text(key, name, true)) return false;
        out = DocumentClassOfKey(name.str());
        LibraryKind kind;
        // The class must also have a kind in the library form; the kind itself is not needed, only
        // whether there is one.
        if (!out || !LibraryForm::KindOfClass(out, kind)) {
            error = script.Message(step[key], "no library kind named " + name.str() +
                                                  " (PcbFootprints, ScmSymbols, PcbDocSymbols, ScmDocSymbols)");
            return false;
        }
        return true;
    }
};

// One step on the design; false with a message in error for a step the
// script gets wrong.
bool RunStep(const DesignExports& e, CDesign& design, Step s, Json& out) {
    // The caller has checked that op is there and is a string.
    const std::string op = s.step["op"].get<std::string>();
    CString name;
    if (op == "get-part" || op == "find-part-name") {
        if (!s.Keys({"name"}) || !s.Text("name", name, true)) return false;
        if (op == "find-part-name") {
            // A lookup that finds nothing is a result and not a script error: the step returns
            // true and the script goes on. The other operations treat a failure in the library the
            // same way.
            out["result"] = e.findPartName(&design, name);
            return true;
        }
        // Starts false so that the output is defined even if the call does not write it.
        bool added = false;
        CPart* part = e.getPart(&design, name, &added);
        out["result"] = part != nullptr;
        out["added"] = added;
        return true;
    }
    if (op == "find-symbol") {
        const CRuntimeClass* libraryClass = nullptr;
        if (!s.Keys({"name", "kind"}) || !s.Text("name", name, true) || !s.LibraryClass("kind", libraryClass))
            return false;
        CString file;
        out["result"] = e.findSymbol(name, e.getLibraryList(libraryClass), file);
        out["libraryFile"] = file.str();
        return true;
    }
    if (op == "add-component") {
        CString part, rep, footprint;
        // The values used when the step leaves these keys out.
        bool allowMissing = false, useSymbolLibraries = true;
        if (!s.Keys({"name", "part", "rep", "footprint", "allowMissing", "gates", "useSymbolLibraries"}) ||
            !s.Text("name", name, false) || !s.Text("part", part, true) || !s.Text("rep", rep, false) ||
            !s.Text("footprint", footprint, false) || !s.Flag("allowMissing", allowMissing) ||
            !s.Flag("useSymbolLibraries", useSymbolLibraries))
            return false;
        CStringList gates;
        // Tells an absent gates key from an empty list: the first passes null below, the second a
        // pointer to a list without entries.
        bool haveGates = false;
        if (auto it = s.step.find("gates"); it != s.step.end()) {
            if (!it->is_array()) {
                s.error = s.script.Message(*it, "\"gates\" must be a list of symbol names");
                return false;
            }
            // An entry that is not a string becomes an empty name and keeps its place, so ["A", 5,
            // "B"] passes A, an empty name and B.
            for (const Json& gate : *it) gates.AddTail(CString(gate.is_string() ? gate.get<std::string>() : ""));
            haveGates = true;
        }
        CComponent* component = e.addComponent(&design, name, part, rep, footprint, allowMissing,
                                               haveGates ? &gates : nullptr, useSymbolLibraries);
        out["result"] = component != nullptr;
        if (component) out["component"] = component->GetName().str();
        return true;
    }
    if (op == "delete-component") {
        if (!s.Keys({"name"}) || !s.Text("name", name, true)) return false;
        // An unknown component gives result false and ends the step without an error.
        CComponent* component = design.FindComponent(name);
        out["result"] = component != nullptr;
        if (!component) return true;
        // The part and the symbol have to be fetched now, since the component that leads to them
        // is deleted before they are passed on.
        CPart* part = component->GetPart();
        // Stays null unless the design is layered and the component has at least one symbol
        // instance.
        CSymbol* symbol = nullptr;
        if (design.IsLayeredDesign())
            if (CSymbolInstance* first = component->FirstSymbolInstance()) symbol = first->GetSymbol();
        design.DeleteComponent(component);
        // Comes after the deletion, so the totals are adjusted on a design that no longer holds
        // the component.
        e.deleteAssocParts(&design, part, symbol, true, 1);
        return true;
    }
    if (op == "add-symbol-instance") {
        CString library;
        const CRuntimeClass* libraryClass = nullptr;
        if (!s.Keys({"name", "kind", "library"}) || !s.Text("name", name, true) ||
            !s.LibraryClass("kind", libraryClass) || !s.Text("library", library, false))
            return false;
        // The null is the item argument, which a script has no way to give; the printed result is
        // only whether an instance came back.
        out["result"] = e.addSymbolInstance(&design, name, libraryClass, library, nullptr) != nullptr;
        return true;
    }
    if (op == "check-versions") {
        CString part, footprint;
        if (!s.Keys({"part", "footprint"}) || !s.Text("part", part, true) || !s.Text("footprint", footprint, false))
            return false;
        out["result"] = e.checkVersions(&design, part, footprint);
        return true;
    }
    if (op == "dump") {
        // An empty list still lets op through, so any other key is refused.
        if (!s.Keys({})) return false;
        out["result"] = Dump(design);
        return true;
    }
    // Reached only when no branch above took the step. A new operation needs its branch before
    // this line and its name in this list.
    s.error = s.script.Message(s.step["op"], "no operation named " + op +
                                                 " (get-part, find-part-name, find-symbol, add-component, "
                                                 "delete-component, add-symbol-instance, check-versions, dump)");
    return false;
}

} // namespace

// The second word picks the command; a lone "library" or an unknown word gives the usage text.
int RunCaddlestoneLibrary(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    if (args.size() >= 2 && args[1] == "make") return MakeLibrary(args, streams, group);
    if (args.size() >= 2 && args[1] == "dump") return DumpLibrary(args, streams, group);
    return Usage(group, streams);
}

int RunCaddlestoneDesign(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    std::string kind = "pcb";
    // Index of the script's path. "design s.json" leaves it at 1, and "design --design scm s.json"
    // moves it to 3; in both cases the path must be the last word, which the size test below
    // checks.
    std::size_t next = 1;
    if (args.size() >= 3 && args[1] == "--design") {
        kind = args[2];
        next = 3;
    }
    if (args.size() != next + 1 || (kind != "pcb" && kind != "scm")) return Usage(group, streams);
    CHostJsonDocument script;
    std::string error;
    if (!script.Read(args[next], error)) {
        streams.err << error << '\n';
        return kBadInput;
    }
    if (!script.Root().is_array()) {
        streams.err << script.Message(script.Root(), "a script is a list of steps") << '\n';
        return kBadInput;
    }
    // The shape of every step is checked before the library is loaded and anything runs, so
    // RunStep can rely on op. The other keys are checked only when their step's turn comes.
    for (const Json& step : script.Root())
        if (!step.is_object() || !step.contains("op") || !step["op"].is_string()) {
            streams.err << script.Message(step, "a step is an object with an \"op\"") << '\n';
            return kBadInput;
        }
    // Declared ahead of the design, which is therefore destroyed first, as the library's functions
    // have worked on it.
    HostLibrary library("caddlestone", streams.err);
    if (!library.IsLoaded()) return kFailed;
    DesignExports exports;
    if (!exports.Resolve(library)) return kFailed;
    // The casts give both branches the same type, which the conditional needs because neither
    // design class converts to the other.
    std::unique_ptr<CDesign> design(kind == "pcb" ? static_cast<CDesign*>(new CPcbDesign)
                                                  : static_cast<CDesign*>(new CScmDesign));
    // The steps share one design, so each sees what the earlier ones added or removed.
    for (const Json& step : script.Root()) {
        // Cleared for each step, so lastError below can only come from the step just run.
        CAppError::ClearLastError();
        Json out = {{"op", step["op"]}};
        if (!RunStep(exports, *design, Step{script, step, error}, out)) {
            streams.err << error << '\n';
            // The lines of the steps before this one have already been printed and stay in the
            // output.
            return kBadInput;
        }
        out["lastError"] = CAppError::GetLastErrorText().str();
        streams.out << out.dump() << '\n';
    }
    // Reached once every step has run, even if some printed a false result; those are for the
    // reader of the output to judge.
    return kDone;
}

} // namespace marrowick::hosttool
