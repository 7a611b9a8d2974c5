// hosttool caddlestone controls fill: a library item control of
// libcaddlestone.so filled headless over the configured library lists, its
// timed chunks run until the fill settles, and what it then shows.

#include "tools/hosttool/CaddlestoneControls.h"

#include "librarybasics/controls/CBlockComboBox.h"
#include "librarybasics/controls/CPartLibItemCombo.h"
#include "librarybasics/controls/CPartLibItemListBox.h"
#include "librarybasics/controls/CSTEPModelLibItemCombo.h"
#include "librarybasics/controls/CSymLibItemCombo.h"
#include "platform/corlow/Libraries.h"
#include "platform/mfc/TextCodec.h"
#include "tools/hosttool/CaddlestoneToolOptions.h"
#include "tools/hosttool/HostLibrary.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <ostream>

namespace marrowick::hosttool {

namespace {

using Json = nlohmann::ordered_json;

// The members of the controls that the tool calls and the library does not
// inline, resolved by their linker names.
struct ControlExports {
    // The first four are addresses of class data inside the library. CreateObject on them builds
    // the control there, so the tool needs no linked constructor.
    CRuntimeClass* partCombo = nullptr;
    CRuntimeClass* partList = nullptr;
    CRuntimeClass* symbolCombo = nullptr;
    CRuntimeClass* stepCombo = nullptr;
    void (*blockConstructor)(CBlockComboBox*) = nullptr;
    // Member functions are held as free functions with the object as first argument, which matches
    // how the platform's C++ ABI passes it. A call through such a pointer goes to exactly the
    // named function and not to an override.
    void (*comboFill)(CLibItemCombo*, CLibraryList*, const CString&, int) = nullptr;
    void (*comboFilter)(CLibItemCombo*, const CString&) = nullptr;
    CString (*comboLibrary)(CLibItemCombo*, int) = nullptr;
    void (*comboText)(const CLibItemCombo*, int, CString&) = nullptr;
    void (*listFilter)(CLibItemListBox*, const CString&) = nullptr;
    void (*listPins)(CLibItemListBox*, int) = nullptr;
    void (*listName)(const CLibItemListBox*, int, CString&) = nullptr;
    CString (*listLibrary)(const CLibItemListBox*, int, bool) = nullptr;
    void (*allModels)(CSTEPModelLibItemCombo*, const CString&) = nullptr;
    CLibraryList* (*libraryList)(const CRuntimeClass*) = nullptr;
    CLibraryList* (*blockList)() = nullptr;

    // The casts take their types from the members, so each signature is written once, but the
    // mangled strings still have to match it. True only if all were found, because FillCombo and
    // FillList call them untested. The combo functions belong to the shared base of the combos, so
    // one set serves the different combo kinds.
    bool Resolve(const HostLibrary& l) {
        partCombo = l.Export<CRuntimeClass*>("_ZN17CPartLibItemCombo22classCPartLibItemComboE");
        partList = l.Export<CRuntimeClass*>("_ZN19CPartLibItemListBox24classCPartLibItemListBoxE");
        symbolCombo = l.Export<CRuntimeClass*>("_ZN16CSymLibItemCombo21classCSymLibItemComboE");
        stepCombo = l.Export<CRuntimeClass*>("_ZN22CSTEPModelLibItemCombo27classCSTEPModelLibItemComboE");
        blockConstructor = l.Export<decltype(blockConstructor)>("_ZN14CBlockComboBoxC1Ev");
        comboFill = l.Export<decltype(comboFill)>("_ZN13TLibItemComboI20CClosedSmartComboBoxE4FillEP12CLibraryListRK7CStringi");
        comboFilter = l.Export<decltype(comboFilter)>("_ZN13TLibItemComboI20CClosedSmartComboBoxE9SetFilterERK7CString");
        comboLibrary = l.Export<decltype(comboLibrary)>("_ZN13TLibItemComboI20CClosedSmartComboBoxE14GetLibraryNameEi");
        comboText = l.Export<decltype(comboText)>("_ZNK13TLibItemComboI20CClosedSmartComboBoxE9GetLBTextEiR7CString");
        listFilter = l.Export<decltype(listFilter)>("_ZN15CLibItemListBox9SetFilterERK7CString");
        listPins = l.Export<decltype(listPins)>("_ZN15CLibItemListBox18SetNumOfPinsFilterEi");
        listName = l.Export<decltype(listName)>("_ZNK15CLibItemListBox11GetItemNameEiR7CString");
        listLibrary = l.Export<decltype(listLibrary)>("_ZNK15CLibItemListBox14GetLibraryNameEib");
        allModels = l.Export<decltype(allModels)>("_ZN22CSTEPModelLibItemCombo13ListAllModelsERK7CString");
        libraryList = l.Export<decltype(libraryList)>("_ZN12CLibraryInfo14GetLibraryListEPK13CRuntimeClass");
        blockList = l.Export<decltype(blockList)>("_ZN12CLibraryInfo16GetBlockFileListEv");
        return partCombo && partList && symbolCombo && stepCombo && blockConstructor && comboFill && comboFilter &&
               comboLibrary && comboText && listFilter && listPins && listName && listLibrary && allModels &&
               libraryList && blockList;
    }
};

struct FillOptions {
    std::string kind;
    std::string library;
    std::string filter;
    // Without --pins this -1 is handed to the controls as it is.
    int pins = -1;
    int flags = 0;
    bool background = false;
    bool showLibrary = false;
};

// dump() throws on strings that are not valid UTF-8, so text from the controls is decoded before
// it goes into the result.
std::string Text(const CString& text) { return DecodeWindowsText(text.str()); }

// kDone, or kBadInput with a message.
int ParseOptions(const std::vector<std::string>& args, HostStreams& streams, FillOptions& options) {
    // The caller has made sure that three arguments are there; it also checks the kind, after this
    // returns.
    options.kind = args[2];
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& option = args[i];
        // An option that needs a value but stands last matches none of the branches below, so it
        // is reported as one the command does not take.
        const bool hasValue = i + 1 < args.size();
        if (option == "--background") options.background = true;
        else if (option == "--show-library") options.showLibrary = true;
        else if (option == "--library" && hasValue) options.library = args[++i];
        else if (option == "--filter" && hasValue) options.filter = args[++i];
        else if ((option == "--pins" || option == "--flags") && hasValue) {
            // The index moves on only after the number is accepted, so the message can still quote
            // args[i + 1].
            if (!ParseToolNumber(args[i + 1], option == "--pins" ? options.pins : options.flags)) {
                streams.err << "hosttool caddlestone: " << option << " takes a number, not " << args[i + 1] << '\n';
                return kBadInput;
            }
            ++i;
        } else {
            streams.err << "hosttool caddlestone: controls fill does not take " << option << '\n';
            return kBadInput;
        }
    }
    return kDone;
}

// Has to run between starting a fill and reading the items; otherwise the result could show only
// the chunks added so far.
void RunTimers() { CManualTimerService::Default().RunUntilIdle(); }

Json Result(Json items, int numItems, int matched, int selected) {
    return Json{{"items", std::move(items)}, {"numOfItems", numItems}, {"numOfMatchedItems", matched}, {"selected", selected}};
}

// Makes the control, sets what it is to match, starts the fill, runs the timers and only then
// reads the items. The criteria come before the fill so that it works with them from its first
// chunk. --show-library has no effect on a combo.
Json FillCombo(const ControlExports& e, const FillOptions& options) {
    const CString library(options.library);
    std::unique_ptr<CLibItemCombo> combo;
    if (options.kind == "parts-combo") {
        // The typed pointer is needed to reach the match settings; after that the unique_ptr owns
        // the object.
        auto* parts = static_cast<CPartLibItemCombo*>(e.partCombo->CreateObject());
        parts->GetMatch()->m_flags = options.flags;
        parts->GetMatch()->m_numPins = options.pins;
        combo.reset(parts);
    } else if (options.kind == "symbols") {
        auto* symbols = static_cast<CSymLibItemCombo*>(e.symbolCombo->CreateObject());
        symbols->GetMatch()->m_flags = options.flags;
        symbols->GetMatch()->m_numPins = options.pins;
        combo.reset(symbols);
    } else if (options.kind == "step-models") {
        // This kind uses neither --pins nor --flags, and further down not --library either.
        combo.reset(static_cast<CLibItemCombo*>(e.stepCombo->CreateObject()));
    } else {
        // This control is built by hand: plain storage first, then the exported constructor run on
        // it. The global operator new pairs with the delete of the unique_ptr, and the size comes
        // from the header, which has to agree with the library's own layout.
        auto* blocks = static_cast<CBlockComboBox*>(::operator new(sizeof(CBlockComboBox)));
        e.blockConstructor(blocks);
        blocks->SetFilter(CString(options.filter));
        blocks->SetNumOfPins(options.pins);
        combo.reset(blocks);
    }
    // The block combo has had its filter set above through its own SetFilter.
    if (options.kind != "blocks") e.comboFilter(combo.get(), CString(options.filter));
    combo->SetBackgroundFill(options.background);
    if (options.kind == "step-models") {
        e.allModels(static_cast<CSTEPModelLibItemCombo*>(combo.get()), CString());
    } else {
        // Only "parts-combo" reaches the last choice, as step models have been dealt with and the
        // caller lets no unknown kind through.
        CLibraryList* list = options.kind == "blocks" ? e.blockList()
                             : e.libraryList(options.kind == "symbols" ? RUNTIME_CLASS(CPcbSymbolLibrary)
                                                                       : RUNTIME_CLASS(CPartLibrary));
        e.comboFill(combo.get(), list, library, options.pins);
    }
    RunTimers();
    Json items = Json::array();
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text, name;
        // The qualified call skips the override and reads the text the basic combo box holds,
        // while comboText below asks the library's version for the item name. The result shows
        // both.
        combo->CComboBox::GetLBText(i, text);
        e.comboText(combo.get(), i, name);
        items.push_back({{"text", Text(text)}, {"name", Text(name)}, {"library", Text(e.comboLibrary(combo.get(), i))}});
    }
    return Result(std::move(items), combo->NumOfItems(), combo->NumOfMatchedItems(), combo->GetCurSel());
}

Json FillList(const ControlExports& e, const FillOptions& options) {
    std::unique_ptr<CPartLibItemListBox> box(static_cast<CPartLibItemListBox*>(e.partList->CreateObject()));
    // The window has to exist before the fill adds items. The virtual kind adds LBS_NODATA, with
    // which a list box stores no item data and its owner supplies the items on demand.
    box->SubclassWindow(LBS_EXTENDEDSEL | (options.kind == "parts-list-virtual" ? LBS_NODATA : 0));
    box->GetMatch()->m_flags = options.flags;
    box->GetMatch()->m_numPins = options.pins;
    e.listFilter(box.get(), CString(options.filter));
    // The pin count is set twice, in the match settings above and as the list's own filter here.
    e.listPins(box.get(), options.pins);
    box->SetBackgroundFill(options.background);
    box->Fill(e.libraryList(RUNTIME_CLASS(CPartLibrary)), CString(options.library), options.showLibrary);
    RunTimers();
    Json items = Json::array();
    for (int i = 0; i < box->GetCount(); ++i) {
        CString text, name;
        box->GetDisplayedText(i, text);
        e.listName(box.get(), i, name);
        items.push_back({{"text", Text(text)}, {"name", Text(name)}, {"library", Text(e.listLibrary(box.get(), i, true))}});
    }
    return Result(std::move(items), box->NumOfItems(), box->NumOfMatchedItems(), box->GetCurSel());
}

} // namespace

// The command line is checked in full before the library is loaded, so a wrong option or kind
// gives kBadInput even where the library cannot be loaded, and kFailed is left for loading and
// lookup.
int RunCaddlestoneControls(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    if (args.size() < 3 || args[1] != "fill") return Usage(group, streams);
    FillOptions options;
    if (int code = ParseOptions(args, streams, options); code != kDone) return code;
    const bool list = options.kind == "parts-list" || options.kind == "parts-list-virtual";
    // FillCombo treats any kind it does not recognise as blocks, so this test has to refuse
    // unknown names first. A new kind needs a place here, in the message and in the fill function.
    if (!list && options.kind != "parts-combo" && options.kind != "symbols" && options.kind != "step-models" &&
        options.kind != "blocks") {
        streams.err << "hosttool caddlestone: no control kind named " << options.kind
                    << " (parts-combo, parts-list, parts-list-virtual, symbols, step-models, blocks)\n";
        return kBadInput;
    }
    HostLibrary library("caddlestone", streams.err);
    if (!library.IsLoaded()) return kFailed;
    ControlExports exports;
    if (!exports.Resolve(library)) return kFailed;
    const Json result = list ? FillList(exports, options) : FillCombo(exports, options);
    streams.out << result.dump() << '\n';
    return kDone;
}

} // namespace marrowick::hosttool
