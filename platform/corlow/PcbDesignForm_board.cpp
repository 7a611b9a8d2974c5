// The PCB design form's keys of the board beside its copper: other layers,
// footprints, components, outlines, drawing, texts, settings, bitmaps and
// grouped drawing, written back from the board.

#include "platform/corlow/PcbDesignForm.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/HostOutlineForm.h"
#include "platform/corlow/ScmItems.h"

#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace {

using Json = PcbDesignForm::Json;

// A point becomes a two-element array, x first, so CPoint(100, 250) is written as [100, 250].
// Every position in these keys goes through here, which keeps the axis order the same throughout.
Json BoardKeyPoint(const CPoint& p) {
    return Json::array({p.x, p.y});
}

// The cast selects the string's character-pointer conversion, and the std::string then copies the
// characters, so the JSON value never depends on the lifetime of the CString it came from.
std::string BoardKeyName(const CString& s) {
    return std::string(static_cast<const char*>(s));
}

} // namespace

// The keys of the board beside its copper, each only when the board has
// something to write under it.
Json PcbDesignForm::WriteBoardKeys(CDesign& design) {
    CPcbItems& items = design.PcbItems();
    Json keys = Json::object();
    Json other = Json::array();
    // Layers are visited in the order OrderedLayers gives and electrical ones are skipped, so
    // "otherLayers" keeps the relative order of the remaining layers.
    for (CLayer* l : items.OrderedLayers()) {
        if (l->IsElectrical()) continue;
        Json entry{{"name", BoardKeyName(l->GetName())}};
        if (l->layerClass) entry["type"] = BoardKeyName(l->layerClass->name);
        entry["side"] = l->side;
        CString number;
        // The attribute holds text but is written as an integer. atoi reads the leading digits, so
        // "21" gives 21, and text that doesn't start with a number gives 0. A layer without the
        // attribute gets no "number" key at all, which keeps it distinct from a layer numbered 0.
        if (l->GetAttributeValue("(PadsLayerNumber)", number)) entry["number"] = std::atoi(number.GetString());
        other.push_back(std::move(entry));
    }
    if (!other.empty()) keys["otherLayers"] = std::move(other);

    // Adds the style's keys to an entry the caller has already started, so the pad's number and
    // position stay in the same object.
    auto geometry = [](Json& entry, const CPadStyle& style) {
        const CPadShapeGeometry& g = style.GetGeometry();
        // The enum is stored as its integer value, so renumbering or reordering the shape kinds
        // would change the meaning of files already written.
        entry["kind"] = static_cast<int>(g.kind);
        entry["size"] = Json::array({g.first, g.second});
        entry["corner"] = g.corner;
        entry["rotation"] = g.rotation.Value();
        entry["offset"] = BoardKeyPoint(g.offset);
        entry["drill"] = style.GetDrillWidth();
        // Only a free outline needs its points written; for the other kinds the size, corner,
        // rotation and offset above are all that is recorded.
        if (g.kind == kFreeOutline) entry["outline"] = HostOutlineForm::WriteOutline(style.GetFreeOutline(), true);
    };
    Json footprints = Json::array();
    POSITION pos = nullptr;
    for (CSymbol* s = design.FirstSymbol(pos); s; s = design.NextSymbol(pos)) {
        if (s->IsDocSymbol()) continue;
        Json pads = Json::array(), drawing = Json::array();
        for (int i = 0; i < s->CountPads(); ++i) {
            const CFreePad* p = s->GetPad(i);
            Json entry{{"number", p->GetNumber()}, {"at", BoardKeyPoint(p->GetPosition())}};
            // A pad without a style still gets an entry with its number and position, but none of
            // the geometry keys.
            if (p->GetStyle()) geometry(entry, *p->GetStyle());
            // The single layer is wrapped in an array, so "layers" is a list even for one name. A
            // pad with no layer of its own leaves the key out.
            if (p->GetLayer()) entry["layers"] = Json::array({BoardKeyName(p->GetLayer()->GetName())});
            pads.push_back(std::move(entry));
        }
        for (int i = 0; i < s->CountCoppers(); ++i) {
            const CFreeCopper* c = s->GetCopper(i);
            Json entry = Json::object();
            if (c->GetLayer()) entry["layer"] = BoardKeyName(c->GetLayer()->GetName());
            entry["width"] = c->GetShape().GetWidth();
            entry["filled"] = c->IsFilled();
            entry["outline"] = HostOutlineForm::WriteOutline(c->GetShape(), true);
            drawing.push_back(std::move(entry));
        }
        // "pads" is written even when empty, unlike "drawing", so each footprint entry has that
        // key.
        Json entry{{"name", BoardKeyName(s->GetName())}, {"pads", std::move(pads)}};
        if (!drawing.empty()) entry["drawing"] = std::move(drawing);
        footprints.push_back(std::move(entry));
    }
    if (!footprints.empty()) keys["footprints"] = std::move(footprints);

    Json components = Json::array();
    // The same cursor served the symbol loop, so it must be cleared before the component walk
    // starts.
    pos = nullptr;
    for (CComponent* c = design.FirstComponent(pos); c; c = design.NextComponent(pos)) {
        // Only the first symbol instance supplies the placement. A component without an instance,
        // or whose instance has no symbol, is left out because there would be no footprint name to
        // refer to.
        const CSymbolInstance* i = c->FirstSymbolInstance();
        if (!i || !i->GetSymbol()) continue;
        Json entry{{"name", BoardKeyName(c->GetName())}, {"footprint", BoardKeyName(i->GetSymbol()->GetName())}};
        if (!c->GetDefaultReference().IsEmpty()) entry["reference"] = BoardKeyName(c->GetDefaultReference());
        entry["at"] = BoardKeyPoint(i->GetPosition());
        entry["rotation"] = i->GetRotation();
        entry["mirrored"] = i->IsMirrored();
        entry["placed"] = i->IsPlaced();
        if (i->GetLayer()) entry["layer"] = BoardKeyName(i->GetLayer()->GetName());
        if (i->CountAttributes() > 0) {
            Json attributes = Json::object();
            // Attributes become the keys of one object, so if two share a name the later one
            // replaces the earlier.
            for (const CAttribute& a : i->GetAttributes()) attributes[BoardKeyName(a.name)] = BoardKeyName(a.GetValue());
            entry["attributes"] = std::move(attributes);
        }
        components.push_back(std::move(entry));
    }
    if (!components.empty()) keys["components"] = std::move(components);

    Json outlines = Json::array();
    for (const auto& b : items.Boards()) {
        Json entry = Json::object();
        if (b->layer) entry["layer"] = BoardKeyName(b->layer->GetName());
        entry["outline"] = HostOutlineForm::WriteOutline(static_cast<const CShape&>(*b), true);
        outlines.push_back(std::move(entry));
    }
    if (!outlines.empty()) keys["outlines"] = std::move(outlines);

    // Used both for copper inside groups and for loose drawing, so a change to these keys affects
    // both places.
    auto drawingJson = [](const CBoardCopper& c) {
        Json entry = Json::object();
        if (c.layer) entry["layer"] = BoardKeyName(c.layer->GetName());
        entry["width"] = c.shape.GetWidth();
        entry["filled"] = c.filled;
        if (c.net) entry["net"] = BoardKeyName(c.net->GetName());
        entry["kind"] = c.kind;
        entry["outline"] = HostOutlineForm::WriteOutline(c.shape, true);
        return entry;
    };
    // Shared by group texts and free texts. A text without a style is written with height and
    // width 0 and no font keys, while justification and underline appear only when they differ
    // from 0 and false.
    auto textJson = [](const CFreeText& t) {
        Json entry{{"text", BoardKeyName(t.GetText())}, {"at", BoardKeyPoint(t.GetPosition())}};
        if (t.GetLayer()) entry["layer"] = BoardKeyName(t.GetLayer()->GetName());
        entry["height"] = t.GetStyle() ? t.GetStyle()->GetHeight() : 0;
        entry["width"] = t.GetStyle() ? t.GetStyle()->GetLineWidth() : 0;
        entry["rotation"] = t.GetAngle().Value();
        entry["mirrored"] = t.IsMirrored();
        if (t.GetJustification() != 0) entry["justification"] = t.GetJustification();
        if (t.IsUnderlined()) entry["underline"] = true;
        if (const CTypeFont* font = t.GetStyle() ? t.GetStyle()->GetTypeFont() : nullptr) {
            entry["font"] = BoardKeyName(font->GetName());
            if (!font->GetFile().IsEmpty()) entry["fontFile"] = BoardKeyName(font->GetFile());
            if (font->IsBarcode()) entry["barcode"] = true;
        }
        return entry;
    };
    // Members of groups are written with their group, pads by their index
    // in "pads".
    std::unordered_set<const CDesignItem*> members;
    // The map's size before each insertion is the next index, so styled pads get 0, 1, 2 and so on
    // in node order. Other nodes, including pads without a style, take no number: styled pad,
    // unstyled pad, styled pad gives 0, none, 1. These numbers match the "pads" list only while
    // that list uses the same order and the same filter.
    std::unordered_map<const CDesignItem*, int> padIndex;
    for (const auto& node : items.Nodes())
        if (dynamic_cast<const CPad*>(node.get()) && node->GetStyle())
            padIndex.emplace(node.get(), static_cast<int>(padIndex.size()));
    if (items.HasBoard()) {
        CBoardItems& board = items.Board();
        // Takes an entry already holding the group's own keys and adds its members, sorted by type
        // into three lists. It also records each member in the shared set, so all groups must be
        // written before the loose drawing and texts below, or those items would appear twice.
        auto groupJson = [&](const CBoardGroup& g, Json entry) {
            Json copper = Json::array(), texts = Json::array(), pads = Json::array();
            for (const CDesignItem* m : g.members) {
                // Recorded before the type is tested, so an item counts as belonging to a group
                // whichever list it lands in.
                members.insert(m);
                if (const auto* c = dynamic_cast<const CBoardCopper*>(m)) copper.push_back(drawingJson(*c));
                else if (const auto* t = dynamic_cast<const CFreeText*>(m)) texts.push_back(textJson(*t));
                else if (auto it = padIndex.find(m); it != padIndex.end()) pads.push_back(it->second);
            }
            if (!copper.empty()) entry["copper"] = std::move(copper);
            if (!texts.empty()) entry["texts"] = std::move(texts);
            if (!pads.empty()) entry["pads"] = std::move(pads);
            return entry;
        };
        Json dimensions = Json::array(), callouts = Json::array(), tables = Json::array();
        for (const auto& d : board.Dimensions())
            dimensions.push_back(groupJson(*d, Json{{"kind", d->dimensionKind},
                                                    {"units", d->unitsKind},
                                                    {"precision", d->precision},
                                                    {"base", Json::array({BoardKeyPoint(d->base[0]), BoardKeyPoint(d->base[1])})}}));
        for (const auto& c : board.CallOuts())
            callouts.push_back(groupJson(*c, Json{{"style", c->style}, {"first", c->first}, {"second", c->second}}));
        for (const auto& t : board.DrillTables()) {
            Json entry = Json::object();
            // The span is written as [start, end] layer names, and only when both ends are set;
            // otherwise the table entry carries just its members.
            if (t->span && t->span->start && t->span->end)
                entry["span"] = Json::array({BoardKeyName(t->span->start->GetName()), BoardKeyName(t->span->end->GetName())});
            tables.push_back(groupJson(*t, std::move(entry)));
        }
        if (!dimensions.empty()) keys["dimensions"] = std::move(dimensions);
        if (!callouts.empty()) keys["callouts"] = std::move(callouts);
        if (!tables.empty()) keys["drillTables"] = std::move(tables);
    }

    // Loose copper is what remains after dropping group members and the pieces marked as coming
    // from a zone.
    Json drawing = Json::array();
    if (items.HasBoard())
        for (const auto& c : items.Board().Coppers())
            if (!c->fromZone && !members.count(c.get())) drawing.push_back(drawingJson(*c));
    if (!drawing.empty()) keys["drawing"] = std::move(drawing);

    Json texts = Json::array();
    // Texts belong to the items rather than the board part, so this runs without a board too; the
    // member set is then empty and every text is written.
    for (const auto& t : items.Texts())
        if (!members.count(t.get())) texts.push_back(textJson(*t));
    if (!texts.empty()) keys["texts"] = std::move(texts);

    if (items.HasBoard()) {
        const CBoardSettings& settings = items.Board().Settings();
        // Units and precision alone don't cause a "settings" key; a nonzero grid or a default
        // style does. With only a default text style set, the entry holds units, precision, both
        // grids as 0, textHeight and textWidth, but no trackWidth.
        if (settings.workingGrid || settings.screenGrid || settings.defaultTrackStyle || settings.defaultTextStyle) {
            Json entry{{"units", BoardKeyName(design.GetUnitName())}, {"precision", design.GetUnitPrecision()},
                       {"workingGrid", settings.workingGrid}, {"screenGrid", settings.screenGrid}};
            if (settings.defaultTrackStyle) entry["trackWidth"] = settings.defaultTrackStyle->GetWidth();
            if (settings.defaultTextStyle) {
                entry["textHeight"] = settings.defaultTextStyle->GetHeight();
                entry["textWidth"] = settings.defaultTextStyle->GetLineWidth();
            }
            keys["settings"] = std::move(entry);
        }
        Json bitmaps = Json::array();
        for (const auto& b : items.Board().Bitmaps()) {
            // The bitmap is recorded by file name with its placement and size; no image data goes
            // into the JSON.
            Json entry{{"file", BoardKeyName(b->fileName)}};
            if (b->layer) entry["layer"] = BoardKeyName(b->layer->GetName());
            entry["at"] = BoardKeyPoint(b->position);
            entry["width"] = b->width;
            entry["height"] = b->height;
            entry["rotation"] = b->rotation.Value();
            entry["mirrored"] = b->mirrored;
            bitmaps.push_back(std::move(entry));
        }
        if (!bitmaps.empty()) keys["bitmaps"] = std::move(bitmaps);
    }
    // With nothing to write this is an empty object, not null, so the caller can go through its
    // keys without a special case.
    return keys;
}

