/*
 * Builds a footprint symbol inside a design from a JSON document. The public entry points hand the
 * document to a FootprintReader, which checks the outer object, creates the symbol and then fills
 * it list by list. Layers come first, because drawings and areas refer to them by name through a
 * shared map. Pads and mounting holes both get their styles from PadStyle, which reuses equal
 * ones. The first failure ends the read with false, and whatever was added before it stays in the
 * design.
 */
#include "platform/corlow/FootprintDesign.h"

#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/HostFormReader.h"
#include "platform/corlow/HostOutlineForm.h"

#include <climits>
#include <map>
#include <tuple>

namespace {

using Json = FootprintDesign::Json;

// Every field has to match exactly, rotation and offset included, so two pads that differ only in
// their offset get separate styles.
bool SameGeometry(const CPadShapeGeometry& a, const CPadShapeGeometry& b) {
    return a.kind == b.kind && a.first == b.first && a.second == b.second && a.corner == b.corner &&
           a.rotation.Value() == b.rotation.Value() && a.offset == b.offset;
}

struct FootprintReader : HostFormReader {
    CDesign& design;
    CSymbol* symbol = nullptr;
    // Filled by ReadLayers and keyed by the exact text, so "Top" and "TOP" count as two layers.
    std::map<std::string, CLayer*> layers;

    FootprintReader(const CHostJsonDocument& d, std::string& e, CDesign& g) : HostFormReader{d, e}, design(g) {}

    bool Layer(const Json& object, CLayer*& layer) { return Named(object, "layer", "layer", layers, layer); }

    bool Outline(const Json& object, const char* what, CBoundaryShape& shape) {
        if (!object.contains("outline")) return Fail(object, std::string(what) + " needs its \"outline\"");
        // The outline is read into a local first, so the caller's shape is untouched when reading
        // fails.
        HostOutline outline;
        if (!HostOutlineForm::ReadOutline(document, object["outline"], outline, error)) return false;
        shape = outline.shape;
        return true;
    }

    bool ReadLayers(const Json& root) {
        return Each(root, "layers", [&](const Json& entry) {
            if (!Object(entry, "a layer", {"name", "class"})) return false;
            std::string name, className;
            if (!entry.contains("name")) return Fail(entry, "a layer needs a \"name\"");
            if (!Text(entry["name"], "a layer's name", name)) return false;
            if (entry.contains("class") && !Text(entry["class"], "a layer class", className)) return false;
            // The duplicate test covers the layers of this document, not those the design already
            // had.
            if (name.empty() || layers.count(name)) return Fail(entry["name"], "layer names must be unique and not empty");
            CPcbItems& items = design.PcbItems();
            CLayerClass* layerClass = nullptr;
            if (!className.empty()) {
                layerClass = items.FindLayerClass(CString(className.c_str()));
                // Classes are shared by name: two layers naming the same class get one class
                // object, added at the first of them. A layer without a class passes null on.
                if (!layerClass) layerClass = items.AddLayerClass(CString(className.c_str()), 0);
            }
            layers[name] = items.AddLayer(CString(name.c_str()), layerClass, 0, 5);
            return true;
        });
    }

    bool ReadPads(const Json& root) {
        return Each(root, "pads", [&](const Json& entry) {
            if (!Object(entry, "a pad", {"name", "at", "kind", "size", "corner", "rotation", "offset", "drill"}))
                return false;
            std::string name;
            CPoint at;
            // Presence is tested before any value is read, so the lookups below index only keys
            // that exist.
            if (!entry.contains("name") || !entry.contains("at") || !entry.contains("kind") || !entry.contains("size"))
                return Fail(entry, "a pad needs \"name\", \"at\", \"kind\" and \"size\"");
            CPadShapeGeometry g;
            int drill = 0;
            if (!Text(entry["name"], "a pad's name", name) || !Point(entry["at"], at) ||
                !PadShape(entry, kCircle, g, drill))
                return false;
            // The pad is added only once the whole entry has been read, so a bad entry leaves no
            // half-made pad. PlaceShape follows when both style and position are set.
            CPad* pad = symbol->AddPad(CString(name.c_str()));
            pad->SetStyle(FootprintDesign::PadStyle(design.PcbItems(), g, drill));
            pad->SetPosition(at);
            pad->PlaceShape();
            return true;
        });
    }

    bool ReadDrawing(const Json& root) {
        return Each(root, "drawing", [&](const Json& entry) {
            if (!Object(entry, "a drawing", {"layer", "outline"})) return false;
            auto shape = std::make_unique<CDocShape>();
            CBoundaryShape outline;
            if (!Layer(entry, shape->layer) || !Outline(entry, "a drawing", outline)) return false;
            // Assigning through the base reference replaces just the CShape part and keeps the
            // layer set above.
            static_cast<CShape&>(*shape) = outline;
            symbol->DocShapes().push_back(std::move(shape));
            return true;
        });
    }

    bool ReadAreas(const Json& root) {
        return Each(root, "areas", [&](const Json& entry) {
            if (!Object(entry, "an area", {"flags", "layer", "height", "baseHeight", "attributes", "outline"}))
                return false;
            int flags = 0;
            CLayer* layer = nullptr;
            CBoundaryShape outline;
            // Flags may be left out and then stay 0, but an outline is required. Heights and
            // attributes are read after the area has been added, so an error in them leaves the
            // area in the symbol.
            if ((entry.contains("flags") && !Int(entry["flags"], "flags", 0, INT_MAX, flags)) || !Layer(entry, layer) ||
                !Outline(entry, "an area", outline))
                return false;
            CArea* area = symbol->AddArea();
            area->SetPropertyFlags(static_cast<unsigned>(flags));
            area->SetLayer(layer);
            area->Shape() = outline;
            // Both heights are optional and are stored as texts, not numbers: a "height" of "1.5"
            // becomes the attribute "Height" with the id kHeight.
            for (const auto& [key, id, name] : {std::tuple{"height", DesignAttributeId::kHeight, "Height"},
                                                std::tuple{"baseHeight", DesignAttributeId::kBaseHeight, "Base Height"}}) {
                if (!entry.contains(key)) continue;
                std::string value;
                if (!Text(entry[key], "a height", value)) return false;
                area->SetAttribute(CString(name), id, CString(value.c_str()));
            }
            if (!entry.contains("attributes")) return true;
            const Json& attributes = entry["attributes"];
            if (!attributes.is_object()) return Fail(attributes, "\"attributes\" must be an object of texts");
            for (auto it = attributes.begin(); it != attributes.end(); ++it) {
                std::string value;
                if (!Text(it.value(), "an attribute's value", value)) return false;
                const CString name(it.key().c_str());
                // The key serves as the attribute's name, and its id is looked up from that name.
                // These are set after the heights.
                area->SetAttribute(name, AttributeIdOfName(name), CString(value.c_str()));
            }
            return true;
        });
    }

    bool ReadHoles(const Json& root) {
        return Each(root, "holes", [&](const Json& entry) {
            if (!Object(entry, "a mounting hole", {"at", "drill"})) return false;
            CPoint at;
            int drill = 0;
            if (!entry.contains("at") || !entry.contains("drill"))
                return Fail(entry, "a mounting hole needs \"at\" and \"drill\"");
            // The lower limit of 1 refuses a hole without a drill.
            if (!Point(entry["at"], at) || !Int(entry["drill"], "drill", 1, INT_MAX, drill)) return false;
            CPadShapeGeometry g;
            g.kind = kCircle;
            // A mounting hole is styled as a round pad exactly as wide as its drill: a drill of
            // 300 gives a circle of 300 with a hole of 300. Holes of equal drill therefore share
            // one style.
            g.first = g.second = drill;
            CMountingHole* hole = symbol->AddMountingHole();
            hole->SetStyle(FootprintDesign::PadStyle(design.PcbItems(), g, drill));
            hole->SetPosition(at);
            hole->PlaceShape();
            return true;
        });
    }

    bool Read(const Json& root) {
        if (!Object(root, "a footprint design document", {"footprintDesign"})) return false;
        if (!root.contains("footprintDesign")) return Fail(root, "a footprint design needs \"footprintDesign\"");
        const Json& entry = root["footprintDesign"];
        if (!Object(entry, "a footprint design", {"name", "symbolType", "layers", "pads", "drawing", "areas", "holes"}))
            return false;
        std::string name;
        int type = 0;
        if (!entry.contains("name")) return Fail(entry, "a footprint design needs a \"name\"");
        if (!Text(entry["name"], "a footprint's name", name)) return false;
        // The name is checked before NewSymbol, so a footprint that already exists in the design
        // is refused rather than changed.
        if (name.empty() || design.FindSymbol(CString(name.c_str())))
            return Fail(entry["name"], "the footprint's name must be new and not empty");
        if (entry.contains("symbolType") && !Int(entry["symbolType"], "symbolType", 0, INT_MAX, type)) return false;
        // The symbol must be set before the lists are read, since the pad, drawing, area and hole
        // readers all add to it.
        symbol = design.NewSymbol(CString(name.c_str()), type);
        return ReadLayers(entry) && ReadPads(entry) && ReadDrawing(entry) && ReadAreas(entry) && ReadHoles(entry);
    }
};

} // namespace

// Looks for a style with the same drill and geometry before making one, so ten equal pads add a
// single style. The returned pointer refers to a style in the item list, not to a new object for
// the caller to delete.
CPadStyle* FootprintDesign::PadStyle(CPcbItems& items, const CPadShapeGeometry& geometry, int drill) {
    for (const auto& style : items.PadStyles())
        if (style->GetHoleDiameter() == drill && SameGeometry(style->GetGeometry(), geometry)) return style.get();
    CPadShapeValues values;
    const bool oneSize = geometry.kind == kCircle || geometry.kind == kSquare || geometry.kind == kOctagon ||
                         geometry.kind == kRing;
    // Shapes with one size take it from the geometry's second value and leave the other at 0: a
    // circle of 300 by 300 becomes 300 and 0. Other kinds keep both, so 100 by 50 stays 100 and
    // 50.
    values.size = static_cast<int>(oneSize ? geometry.second : geometry.first);
    values.second = oneSize ? 0 : static_cast<int>(geometry.second);
    // The number follows the count of all styles in the list, so with two present the new one is
    // "F3".
    const CString name(("F" + std::to_string(items.PadStyles().size() + 1)).c_str());
    auto style = std::make_unique<CPadStyle>(name, values, drill, drill > 0);
    // The full geometry is stored as well, because the search above compares it, and corner,
    // rotation and offset are not in the values.
    style->SetGeometry(geometry);
    return items.AddPadStyle(std::move(style));
}

bool FootprintDesign::Read(const CHostJsonDocument& document, CDesign& design, std::string& error) {
    // The reader holds references to the document, the design and the error text, so it lives only
    // for this call.
    FootprintReader reader(document, error, design);
    return reader.Read(document.Root());
}

bool FootprintDesign::ReadFile(const std::string& path, CDesign& design, std::string& error) {
    CHostJsonDocument document;
    // The design is not touched unless the file was read first.
    return document.Read(path, error) && Read(document, design, error);
}
