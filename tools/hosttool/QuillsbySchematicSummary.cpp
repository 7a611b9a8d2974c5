/*
 * Builds the schematic part of a JSON summary from a design held in memory. AddSchematicSummary
 * numbers the pages first, and that page-to-number map is what lets components, buses and block
 * instances refer to a page by number. Static helpers each walk one collection of the design and
 * return a finished array or object, which is then stored under its own key. The JSON type keeps
 * keys in insertion order, so the order of the assignments shapes the output. Absent links, such
 * as a component without a part, come out as null so that the keys stay the same.
 */
#include "tools/hosttool/QuillsbySchematicSummary.h"

#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CColourSet.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/DesignBitmaps.h"
#include "platform/corlow/ScmItems.h"

#include <map>

namespace marrowick::hosttool {

namespace {

using Json = nlohmann::ordered_json;

// Converts design units for output. Dividing by a floating-point number keeps fractions: 2540
// units give 1.0 and 3810 give 1.5.
double Mil(long long units) {
    return static_cast<double>(units) / 2540.0;
}

// The keys do not follow the getter names: GetName supplies "number", while GetLogicName supplies
// "name". PinNumber also returns GetName, so the pins listed under a net can be matched to the
// "number" written here.
Json PinJson(const CPartPin& pin) {
    return {{"number", pin.GetName().str()}, {"name", pin.GetLogicName().str()}, {"pcb", pin.GetPcbPin().str()}};
}

// Lists the components in index order, each with its symbol instances. The page map must be
// complete before this runs, because a page missing from it is written as null.
Json Components(const CDesign& design, const std::map<const CPage*, int>& pages) {
    Json list = Json::array();
    for (int i = 0; i < design.GetComponentCount(); ++i) {
        const CComponent& c = *design.GetComponentAt(i);
        Json instances = Json::array();
        // The First and Next calls share pos as their cursor, and a null item ends the loop. The
        // other walks with a POSITION work the same way, each with a cursor of its own.
        POSITION pos = nullptr;
        for (const CSymbolInstance* instance = c.FirstSymbolInstance(pos); instance;
             instance = c.NextSymbolInstance(pos)) {
            // An instance counts as placed only if it also has a page. One that isn't placed is
            // still listed, but its page, position, rotation and mirroring are null, so a reader
            // can tell it from one placed at 0, 0.
            const bool placed = instance->IsPlaced() && instance->GetPage();
            auto page = pages.find(instance->GetPage());
            instances.push_back({{"symbol", instance->GetSymbol() ? Json(instance->GetSymbol()->GetName().str()) : Json(nullptr)},
                                 {"placed", placed},
                                 {"page", placed && page != pages.end() ? Json(page->second) : Json(nullptr)},
                                 {"x", placed ? Json(Mil(instance->GetPosition().x)) : Json(nullptr)},
                                 {"y", placed ? Json(Mil(instance->GetPosition().y)) : Json(nullptr)},
                                 {"rotation", placed ? Json(instance->GetRotation() / 100000.0) : Json(nullptr)},
                                 {"mirrored", placed ? Json(instance->IsMirrored()) : Json(nullptr)}});
        }
        list.push_back({{"name", c.GetName().str()},
                        {"part", c.GetPart() ? Json(c.GetPart()->GetName().str()) : Json(nullptr)},
                        {"instances", instances}});
    }
    return list;
}

// Lists each part with its footprints, gates and pins. Pins appear twice by design of the output:
// once for the whole body and once under the gate that holds them.
Json Parts(const CDesign& design) {
    Json list = Json::array();
    POSITION pos = nullptr;
    for (const CPart* p = design.FirstPart(pos); p; p = design.NextPart(pos)) {
        Json pins = Json::array();
        Json gates = Json::array();
        // A part without a body is still listed, with empty "gates" and "pins" arrays.
        if (const CPartBody* body = p->GetBody()) {
            for (const auto& pin : body->Pins()) pins.push_back(PinJson(*pin));
            for (int g = 0; g < body->GetGateCount(); ++g) {
                const CGate* gate = body->GetGate(g);
                Json gatePins = Json::array();
                for (const CPartPin& pin : gate->Pins()) gatePins.push_back(PinJson(pin));
                Json symbols = Json::array();
                for (const CString& name : gate->GetSymbolNames()) symbols.push_back(name.str());
                gates.push_back({{"symbols", symbols}, {"pins", gatePins}});
            }
        }
        Json footprints = Json::array();
        POSITION fpos = nullptr;
        for (const CString* f = p->FirstFootprintName(fpos); f; f = p->NextFootprintName(fpos))
            footprints.push_back(f->str());
        list.push_back({{"name", p->GetName().str()},
                        {"description", p->GetDescription().str()},
                        {"footprints", footprints},
                        {"gates", gates},
                        {"pins", pins}});
    }
    return list;
}

// The part pin a component's pad stands for: the pin of the instance's
// gate drawn as that pad; the pad's own name when the part names none.
CString PinNumber(const CSymbolInstance& instance, const CPad& pad) {
    // Gates are reached through the owner's part and its body. If a link in that chain is null,
    // there is no gate to search and the pad name is the answer.
    const CComponent* component = instance.GetOwner();
    const CPartBody* body = component && component->GetPart() ? component->GetPart()->GetBody() : nullptr;
    if (!body) return pad.GetName();
    POSITION pos = nullptr;
    int index = 0;
    // The instance's place in its component's list serves as the gate index. If two instances come
    // before this one, index ends at 2 and GetGate(2) is searched. Reordering the instance list
    // would therefore change which pin numbers the nets report.
    for (const CSymbolInstance* i = component->FirstSymbolInstance(pos); i && i != &instance;
         i = component->NextSymbolInstance(pos))
        ++index;
    const CGate* gate = body->GetGate(index);
    // A pin matches when its GetGate text equals the pad name, and the first match wins. A null
    // gate falls through to the pad name.
    if (gate)
        for (const CPartPin& pin : gate->Pins())
            if (pin.GetGate() == pad.GetName()) return pin.GetName();
    return pad.GetName();
}

// The nets that hold something, with their component pins as
// "COMPONENT.PIN" where PIN is the part pin's number when the pad names one.
Json Nets(const CDesign& design) {
    Json list = Json::array();
    POSITION pos = nullptr;
    for (const CNet* net = design.FirstNet(pos); net; net = design.NextNet(pos)) {
        const std::size_t wires = net->Items(CNet::kTrack).size();
        // A net without nodes is kept as long as it has at least one track; only a net lacking
        // both is dropped.
        if (net->Nodes().empty() && wires == 0) continue;
        Json pins = Json::array();
        int ports = 0, powers = 0, junctions = 0;
        for (const CNode* node : net->Nodes()) {
            // The node's runtime type decides where it is counted. A pad whose instance has an
            // owning component becomes a pin such as "U1.3", and a pad whose instance has no owner
            // counts as a symbol. Other nodes are tested for being junctions, and whatever is left
            // adds nothing.
            const auto* pad = dynamic_cast<const CPad*>(node);
            const CSymbolInstance* instance = pad ? pad->GetSymbolInstance() : nullptr;
            if (instance && instance->GetOwner()) {
                pins.push_back(instance->GetOwner()->GetName().str() + "." + PinNumber(*instance, *pad).str());
            } else if (instance) {
                (instance->GetSymbolType() == 1 || instance->GetSymbol()->GetName().Find("Power") < 0 ? ports : powers)++;
            } else if (dynamic_cast<const CJunction*>(node)) {
                ++junctions;
            }
        }
        list.push_back({{"name", net->GetName().str()},
                        {"user", net->IsUserDefinedName()},
                        {"pins", pins},
                        {"wires", wires},
                        {"junctions", junctions},
                        {"symbols", ports + powers}});
    }
    return list;
}

// The design's colour set: words by colour type, by item class and by
// attribute name, each in the order first set.
Json Colours(CDesign& design) {
    const CColourSet& set = *design.GetDesignColours();
    Json types = Json::object(), classes = Json::object(), attributes = Json::object();
    // JSON object keys are strings, so a numeric colour type such as 12 becomes the key "12".
    for (const auto& [type, word] : set.GetColourTypeWords()) types[std::to_string(type)] = word;
    // Only entries of category 0 that carry an item class are written, keyed by the class name
    // from the runtime class record.
    for (const CColourSet::ClassWord& c : set.GetClassWords())
        if (c.category == 0 && c.itemClass) classes[c.itemClass->m_lpszClassName] = c.word;
    for (const auto& [name, word] : set.GetAttributeWords()) attributes[name.str()] = word;
    return {{"types", types}, {"classes", classes}, {"attributes", attributes}};
}

} // namespace

void AddSchematicSummary(Json& summary, const CDesign& constDesign) {
    // Colours takes a non-const design, so the const of the public signature is dropped here.
    CDesign& design = const_cast<CDesign&>(constDesign);
    std::map<const CPage*, int> pages;
    Json pageList = Json::array();
    POSITION pos = nullptr;
    for (const CPage* page = design.FirstPage(pos); page; page = design.NextPage(pos)) {
        // The number is taken before the page is inserted, so the first page gets 1 and numbers
        // follow the design's page order. The steps below that write page numbers rely on this
        // map.
        const int number = static_cast<int>(pages.size()) + 1;
        pages[page] = number;
        pageList.push_back({{"number", number}, {"name", page->GetName().str()}, {"sheet", page->GetSheetName().str()}});
    }
    summary["pages"] = pageList;
    summary["components"] = Components(design, pages);
    summary["parts"] = Parts(design);
    summary["nets"] = Nets(design);
    Json buses = Json::array();
    Json docSymbols = Json::array();
    int texts = 0;
    // A design without these items still gets an empty "buses" array and a text count of 0.
    if (design.HasScmItems()) {
        CScmItems& items = design.ScmItems();
        // The lambda's vector is the range of the loop and lives until the loop ends. Its pages
        // come from the map's own keys, so pages[page] below finds an existing number and never
        // inserts one.
        for (const CPage* page : [&] {
                 std::vector<const CPage*> all;
                 for (const auto& [p, n] : pages) all.push_back(p);
                 return all;
             }())
            for (const CBus* bus : items.BusesOn(page)) {
                Json names = Json::array();
                for (const CString& name : bus->NetNames()) names.push_back(name.str());
                buses.push_back({{"page", pages[page]}, {"nets", names}});
            }
        // Only texts without an owner are counted; those belonging to another item are left out.
        for (const auto& text : items.Texts())
            if (!text->owner) ++texts;
    }
    POSITION spos = nullptr;
    for (const CSymbol* s = design.FirstSymbol(spos); s; s = design.NextSymbol(spos))
        if (s->IsDocSymbol()) docSymbols.push_back(s->GetName().str());
    Json bitmaps = Json::array();
    if (design.HasBitmaps()) {
        const CDesignBitmaps& all = design.Bitmaps();
        for (const auto& dib : all.Dibs()) {
            int uses = 0;
            // Uses are found by comparing pointers, so two bitmaps with the same file name are
            // counted apart. The comparison adds 1 for a match and 0 otherwise; a bitmap no
            // instance refers to is listed with 0.
            for (const auto& instance : all.Instances()) uses += instance->GetDib() == dib.get();
            const CDib::Bitmap* b = dib->GetBitmap();
            bitmaps.push_back({{"file", dib->GetFilename().str()},
                               {"width", b ? b->width : 0},
                               {"height", b ? b->height : 0},
                               {"instances", uses}});
        }
    }
    // Block instances with the net of each pin.
    Json blocks = Json::array();
    POSITION bpos = nullptr;
    for (const CBlockInstance* b = design.FirstBlockInstance(bpos); b; b = design.NextBlockInstance(bpos)) {
        Json pins = Json::array();
        for (const CPad* pad : b->Pads())
            pins.push_back({{"name", pad->GetPinName().str()},
                            {"net", pad->GetNet() ? Json(pad->GetNet()->GetName().str()) : Json(nullptr)},
                            {"port", pad->GetHierConnectedPad() != nullptr}});
        // A block instance whose page isn't in the map is still listed, with a null page.
        auto page = pages.find(b->GetPage());
        blocks.push_back({{"name", b->GetName().str()},
                          {"block", b->GetBlock() ? Json(b->GetBlock()->GetName().str()) : Json(nullptr)},
                          {"page", page != pages.end() ? Json(page->second) : Json(nullptr)},
                          {"pins", pins}});
    }
    summary["blocks"] = blocks;
    // Indexing "counts" adds to the object already there or creates it, so counts the caller
    // stored under other keys survive.
    summary["counts"]["blocks"] = blocks.size();
    summary["buses"] = buses;
    summary["doc_symbols"] = docSymbols;
    summary["bitmaps"] = bitmaps;
    summary["title"] = design.GetSummaryTitle().str();
    summary["colours"] = Colours(design);
    summary["counts"]["texts"] = texts;
    summary["counts"]["buses"] = buses.size();
}

} // namespace marrowick::hosttool
