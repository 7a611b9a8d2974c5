/*
 * Carries the solid-model part of a board between its JSON form and a CDesign, in both directions.
 * Reading goes section by section through one SolidReader, which resolves layer, span and
 * component names against what the design already holds, checks an entry and then adds it. The
 * first refusal ends the read with its message in the shared error string; entries accepted before
 * it stay in the design, as nothing is rolled back. Writing walks the same objects back into the
 * same keys and leaves out empty sections, which reading takes as nothing to do.
 */
#include "platform/corlow/PcbSolidForm.h"

#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/HostFormReader.h"
#include "platform/corlow/HostOutlineForm.h"

#include <climits>

namespace {

using Json = PcbSolidForm::Json;

std::string SolidName(const CString& s) {
    return std::string(static_cast<const char*>(s));
}

// Works on references: items and stack are parts of the design handed in, so an accepted entry
// changes that design at once. The design must outlive the reader.
struct SolidReader : HostFormReader {
    SolidReader(const CHostJsonDocument& d, std::string& e, CDesign& g)
        : HostFormReader{d, e}, design(g), items(g.PcbItems()), stack(items.Stack()) {}

    CDesign& design;
    CPcbItems& items;
    CBoardStack& stack;

    // Turns a layer's name into the design's own layer. After true the layer is not null, which
    // the callers rely on when they use it without a test.
    bool LayerNamed(const Json& value, CLayer*& layer) {
        if (!value.is_string()) return Fail(value, "a layer must be a text");
        layer = items.FindLayer(CString(value.get<std::string>().c_str()));
        if (!layer) return Fail(value, "no layer \"" + value.get<std::string>() + "\"");
        return true;
    }

    // A span [first, last] of copper layers; an existing span is reused.
    bool Span(const Json& value, CLayerSpan*& span) {
        // Both ends are resolved before a span is looked up or made, so a misspelt layer leaves no
        // new span behind. A new span is named after its ends: layers Top and Bottom give
        // "Top-Bottom".
        if (!value.is_array() || value.size() != 2) return Fail(value, "a span must be [first layer, last layer]");
        CLayer* a = nullptr;
        CLayer* b = nullptr;
        if (!LayerNamed(value[0], a) || !LayerNamed(value[1], b)) return false;
        span = items.FindLayerSpan(a, b);
        if (!span) span = items.AddLayerSpan(a, b, a->GetName() + "-" + b->GetName());
        return true;
    }

    bool Component(const Json& entry, CSymbolInstance*& instance) {
        // A missing key is a success with a null instance, which the callers take to mean an item
        // of the design itself. A component without a symbol instance is refused like an unknown
        // one, because areas and holes are added to the instance and not to the component.
        instance = nullptr;
        if (!entry.contains("component")) return true;
        const Json& value = entry["component"];
        if (!value.is_string()) return Fail(value, "a component must be a text");
        CComponent* component = design.FindComponent(CString(value.get<std::string>().c_str()));
        if (!component || !component->FirstSymbolInstance())
            return Fail(value, "no component \"" + value.get<std::string>() + "\"");
        instance = component->FirstSymbolInstance();
        return true;
    }

    bool ReadStack(const Json& root) {
        return Each(root, "stack", [&](const Json& entry) {
            if (!Object(entry, "a stack layer", {"layer", "name", "thickness"})) return false;
            int thickness = 0;
            if (!entry.contains("thickness")) return Fail(entry, "a stack layer needs its \"thickness\"");
            if (!Int(entry["thickness"], "thickness", 0, INT_MAX, thickness)) return false;
            // The two tests are equal when both keys are there and when neither is, so this one
            // comparison refuses both cases and lets exactly one key through.
            if (entry.contains("layer") == entry.contains("name"))
                return Fail(entry, "a stack layer names either a \"layer\" of the design or a dielectric \"name\"");
            if (entry.contains("name")) {
                if (!entry["name"].is_string()) return Fail(entry["name"], "a dielectric's name must be a text");
                // A dielectric is not looked up, so one name may stand in the stack several times;
                // the once-only rule further down holds for layers of the design.
                stack.AppendDielectric(CString(entry["name"].get<std::string>().c_str()), thickness);
                return true;
            }
            CLayer* layer = nullptr;
            if (!LayerNamed(entry["layer"], layer)) return false;
            // A match counts as a repetition only when the stack is the design's own. Without that
            // test, the first entry could be refused for a layer that Layers() lists although no
            // entry has put it there.
            for (CLayer* l : stack.Layers())
                if (stack.HasOwnStack() && l == layer) return Fail(entry["layer"], "a layer stands in the stack once");
            // The thickness is kept in the layer object itself. It is set after the search for
            // repeats, so a refused second entry cannot change the thickness of the layer already
            // in the stack.
            layer->SetThickness(thickness);
            stack.Append(layer);
            return true;
        });
    }

    bool ReadBoards(const Json& root) {
        return Each(root, "boards", [&](const Json& entry) {
            if (!Object(entry, "a board", {"outline", "span"})) return false;
            if (!entry.contains("outline")) return Fail(entry, "a board needs its \"outline\"");
            HostOutline outline;
            if (!HostOutlineForm::ReadOutline(document, entry["outline"], outline, error)) return false;
            // A board without "span" has a null span set, and Write then leaves the key out again.
            CLayerSpan* span = nullptr;
            if (entry.contains("span") && !Span(entry["span"], span)) return false;
            stack.AddBoard(outline.shape)->SetSpan(span);
            return true;
        });
    }

    bool ReadAreas(const Json& root) {
        return Each(root, "areas", [&](const Json& entry) {
            if (!Object(entry, "an area", {"outline", "flags", "layer", "span", "component"})) return false;
            if (!entry.contains("outline")) return Fail(entry, "an area needs its \"outline\"");
            HostOutline outline;
            // The value an area has without "flags". A given number replaces it whole, so "flags":
            // 0 means no flags at all and not a cutout.
            int flags = static_cast<int>(CArea::kBoardCutout);
            CLayer* layer = nullptr;
            CLayerSpan* span = nullptr;
            CSymbolInstance* instance = nullptr;
            // All that can be refused is read before the area is made, so a bad entry adds no
            // empty area. A layer span that was new may already have been added by then.
            if (!HostOutlineForm::ReadOutline(document, entry["outline"], outline, error) ||
                (entry.contains("flags") && !Int(entry["flags"], "flags", 0, INT_MAX, flags)) ||
                (entry.contains("layer") && !LayerNamed(entry["layer"], layer)) ||
                (entry.contains("span") && !Span(entry["span"], span)) || !Component(entry, instance))
                return false;
            CArea* area = instance ? instance->AddArea() : design.AddArea();
            area->Shape() = outline.shape;
            area->SetFlags(static_cast<unsigned>(flags));
            area->SetLayer(layer);
            area->SetSpan(span);
            return true;
        });
    }

    bool ReadMountingHoles(const Json& root) {
        return Each(root, "mountingHoles", [&](const Json& entry) {
            if (!Object(entry, "a mounting hole", {"at", "drill", "slot", "component"})) return false;
            CPoint at;
            int drill = 0;
            CPadSlot slot;
            CSymbolInstance* instance = nullptr;
            // Tells a missing "at" from one that Point refused: in the second case it returns
            // false as it stands, so that the message about the value is not replaced by one about
            // a missing key.
            if (!entry.contains("at") || !Point(entry["at"], at)) return entry.contains("at") ? false : Fail(entry, "a mounting hole needs \"at\"");
            if ((entry.contains("drill") && !Int(entry["drill"], "drill", 0, INT_MAX, drill)) || !Component(entry, instance))
                return false;
            if (entry.contains("slot")) {
                const Json& s = entry["slot"];
                if (!Object(s, "a slot", {"width", "length", "turned"})) return false;
                if ((s.contains("width") && !Int(s["width"], "width", 0, INT_MAX, slot.width)) ||
                    (s.contains("length") && !Int(s["length"], "length", 0, INT_MAX, slot.length)))
                    return false;
                if (s.contains("turned")) {
                    if (!s["turned"].is_boolean()) return Fail(s["turned"], "\"turned\" must be true or false");
                    slot.turned = s["turned"].get<bool>();
                }
            }
            CPadShapeValues values;
            // The pad is as large as the wider of the two openings: drill 0 with a slot 900 wide
            // gives 900, drill 3200 with the same slot gives 3200.
            values.size = std::max(drill, slot.width);
            auto style = std::make_unique<CPadStyle>(CString(), values, drill, false);
            // The slot is set before the search, so that the style looked for is the complete one.
            // Equal holes share a style: if one is found, the object made here is dropped at the
            // end of the entry, otherwise the items take it over.
            style->SetSlot(slot);
            CPadStyle* made = items.FindPadStyle(*style);
            if (!made) made = items.AddPadStyle(std::move(style));
            CMountingHole* hole = instance ? instance->AddMountingHole() : items.AddMountingHole();
            hole->SetStyle(made);
            hole->SetPosition(at);
            return true;
        });
    }

    bool ReadOrigin(const Json& root) {
        // Without the key the design keeps the origin it has; nothing is reset to 0, 0.
        if (!root.contains("origin")) return true;
        CPoint origin;
        if (!Point(root["origin"], origin)) return false;
        design.SetCoordinateOriginPosition(origin);
        return true;
    }

    // The attribute names the design defines, each with the fixed meaning
    // the data model's table gives its name (0 for the user's own).
    bool ReadAttributeNames(const Json& root) {
        return Each(root, "attributeNames", [&](const Json& entry) {
            if (!entry.is_string() || entry.get<std::string>().empty())
                return Fail(entry, "an attribute name must be a text that is not empty");
            const CString name(entry.get<std::string>().c_str());
            // The search covers the whole design, so a name it had before this read is refused
            // just like a repeat within the list.
            if (design.FindAttributeName(name)) return Fail(entry, "an attribute name stands in the list once");
            design.AddAttributeName(name, 0, AttributeIdOfName(name));
            return true;
        });
    }

    bool ReadFlags(const Json& root) {
        if (!root.contains("designFlags")) return true;
        int flags = 0;
        // The range ends at INT_MAX because the word passes through an int before it becomes
        // unsigned, so a word with the top bit set cannot be given.
        if (!Int(root["designFlags"], "designFlags", 0, INT_MAX, flags)) return false;
        stack.SetDesignFlags(static_cast<unsigned>(flags));
        return true;
    }
};

Json SpanJson(const CLayerSpan* span) {
    return Json::array({SolidName(span->start->GetName()), SolidName(span->end->GetName())});
}

// The component's name is empty for an area of the design itself. The flags are written even when
// they are 0, since a missing key would be read back as a board cutout.
Json AreaJson(const CArea& area, const CString& component) {
    Json entry{{"outline", HostOutlineForm::WriteOutline(area.Shape(), true)}, {"flags", area.GetFlags()}};
    if (area.GetLayer()) entry["layer"] = SolidName(area.GetLayer()->GetName());
    if (area.GetSpan()) entry["span"] = SpanJson(area.GetSpan());
    if (!component.IsEmpty()) entry["component"] = SolidName(component);
    return entry;
}

Json HoleJson(const CMountingHole& hole, const CString& component) {
    Json entry{{"at", Json::array({hole.GetPosition().x, hole.GetPosition().y})}};
    // A hole without a style is written with its position only, and reading it back gives a style
    // with drill 0.
    if (const CPadStyle* style = hole.GetStyle()) {
        entry["drill"] = style->GetHoleDiameter();
        const CPadSlot& slot = style->GetSlot();
        if (slot.width > 0)
            entry["slot"] = Json{{"width", slot.width}, {"length", slot.length}, {"turned", slot.turned}};
    }
    if (!component.IsEmpty()) entry["component"] = SolidName(component);
    return entry;
}

} // namespace

bool PcbSolidForm::Read(const CHostJsonDocument& document, CDesign& design, std::string& error) {
    SolidReader r(document, error, design);
    const Json& root = document.Root();
    return r.ReadStack(root) && r.ReadBoards(root) && r.ReadAreas(root) && r.ReadMountingHoles(root) &&
           r.ReadOrigin(root) && r.ReadFlags(root) && r.ReadAttributeNames(root);
}

void PcbSolidForm::Write(CDesign& design, Json& root) {
    CPcbItems& items = design.PcbItems();
    CBoardStack& stack = items.Stack();
    if (stack.HasOwnStack()) {
        Json list = Json::array();
        for (const CLayer* layer : stack.Layers()) {
            // A dielectric goes out under "name" only when the design has no layer of that name,
            // and Read then appends it as a new dielectric. The others go out under "layer", which
            // Read must be able to find in the design.
            if (layer->GetType() == CBoardStack::kDielectricType && !items.FindLayer(layer->GetName()))
                list.push_back({{"name", SolidName(layer->GetName())}, {"thickness", layer->GetThickness()}});
            else
                list.push_back({{"layer", SolidName(layer->GetName())}, {"thickness", layer->GetThickness()}});
        }
        root["stack"] = std::move(list);
    }
    if (!stack.Boards().empty()) {
        Json list = Json::array();
        for (const auto& board : stack.Boards()) {
            Json entry{{"outline", HostOutlineForm::WriteOutline(static_cast<const CBoundaryShape&>(*board), true)}};
            if (board->GetSpan()) entry["span"] = SpanJson(board->GetSpan());
            list.push_back(std::move(entry));
        }
        root["boards"] = std::move(list);
    }
    // The design's own areas and holes come first, with an empty component name. Those of the
    // components are added to the same two lists further down, with their owner's name.
    Json areas = Json::array();
    POSITION pos = nullptr;
    for (CArea* area = design.FirstArea(pos); area; area = design.NextArea(pos)) areas.push_back(AreaJson(*area, CString()));
    Json holes = Json::array();
    for (const auto& hole : items.MountingHoles()) holes.push_back(HoleJson(*hole, CString()));
    POSITION cpos = nullptr;
    for (CComponent* c = design.FirstComponent(cpos); c; c = design.NextComponent(cpos)) {
        CSymbolInstance* instance = c->FirstSymbolInstance();
        // Read attaches an entry to the first symbol instance of the component it names, so only
        // that instance is walked here. A component that does not own its instance is passed over.
        if (!instance || !c->IsSymbolInstanceOwner()) continue;
        POSITION apos = nullptr;
        for (CArea* area = instance->FirstArea(apos); area; area = instance->NextArea(apos))
            areas.push_back(AreaJson(*area, c->GetName()));
        POSITION hpos = nullptr;
        for (CMountingHole* hole = instance->FirstMountingHole(hpos); hole; hole = instance->NextMountingHole(hpos))
            holes.push_back(HoleJson(*hole, c->GetName()));
    }
    if (!areas.empty()) root["areas"] = std::move(areas);
    if (!holes.empty()) root["mountingHoles"] = std::move(holes);
    const CPoint& origin = design.GetCoordinateOriginPosition();
    // An origin at 0, 0 is left out; one coordinate other than 0 is enough to write both.
    if (origin.x != 0 || origin.y != 0) root["origin"] = Json::array({origin.x, origin.y});
    if (stack.GetDesignFlags() != 0) root["designFlags"] = stack.GetDesignFlags();
    Json names = Json::array();
    // Only the names are written, in the design's order. Their fixed meanings are not, as Read
    // works them out from the names again.
    for (const CString& name : design.AttributeNamesInOrder()) names.push_back(SolidName(name));
    if (!names.empty()) root["attributeNames"] = std::move(names);
}
