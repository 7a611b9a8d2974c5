/*
 * Reads a schematic sheet from its JSON form into a CScmSheetDesign. One reader goes through the
 * sections in a fixed order and keeps maps from names to the objects made so far, so a reference
 * finds only what was entered before it: styles, settings, symbols, part types, components,
 * wiring, then free drawing. The sheet owns the objects and the maps only point to them. A step
 * returns false at the first value it refuses, with the message in the shared error string, and
 * what was added before that stays in the sheet.
 */
#include "platform/corlow/ScmDesignForm.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/HostFormReader.h"
#include "platform/corlow/HostOutlineForm.h"
#include "platform/corlow/ScmSheetDesign.h"
#include "platform/wistram/CFilePath.h"

#include <climits>
#include <cmath>
#include <map>
#include <set>

namespace {

using ScmJson = CHostJsonDocument::Json;

// Reads one sheet; every refusal names the file and line of the value.
struct ScmSheetReader : HostFormReader {
    ScmSheetReader(const CHostJsonDocument& d, std::string& e, CScmSheetDesign& s)
        : HostFormReader{d, e}, sheet(s), items(s.ScmItems()) {}

    CScmSheetDesign& sheet;
    CScmItems& items;
    // These maps hold plain pointers and must not be used after the sheet is gone. They are filled
    // by this read alone, so a style the sheet had before it is not found by name here.
    std::map<CString, const CTypeFont*> fonts;
    std::map<CString, const CTextStyle*> textStyles;
    std::map<CString, const CLineStyle*> lineStyles;
    std::map<CString, const CTrackStyle*> wireStyles;
    std::map<CString, const CPadStyle*> padStyles;
    std::map<CString, CSymbol*> symbols;
    // By the net's key, which is its name unless the file gives another; unnamed nets can be told
    // apart only this way.
    std::map<CString, CNet*> nets;
    std::map<CString, CNode*> nodes; // by the name wires and labels give
    std::set<CString> ambiguous;     // short pin names that several pads have
    // The place of a junction or bus in its list is the number in its node name: the first
    // junction is "junction:0", and the first terminal of the second bus is "terminal:1/0".
    std::vector<CJunction*> junctions;
    std::vector<CBus*> buses;

    template <class F>
    bool Each(const ScmJson& object, const char* key, F&& each) {
        // A missing key counts as an empty list. A key that is there must hold a list, and the
        // first item refused ends the walk, with the items before it already taken in.
        if (!object.contains(key)) return true;
        const ScmJson& list = object[key];
        if (!list.is_array()) return Fail(list, std::string("\"") + key + "\" must be a list");
        for (const ScmJson& item : list)
            if (!each(item)) return false;
        return true;
    }
    bool Number(const ScmJson& object, const char* key, int& out, bool required, long long low = INT_MIN,
                long long high = INT_MAX) {
        // When an optional key is missing, out is left alone, so the value the caller put there is
        // the default. Text, Flag and At work the same way.
        if (!object.contains(key)) return required ? Fail(object, std::string("\"") + key + "\" is missing") : true;
        return Int(object[key], (std::string("\"") + key + "\"").c_str(), low, high, out);
    }
    bool Text(const ScmJson& object, const char* key, CString& out, bool required) {
        if (!object.contains(key)) return required ? Fail(object, std::string("\"") + key + "\" is missing") : true;
        if (!object[key].is_string()) return Fail(object[key], std::string("\"") + key + "\" must be a text");
        out = CString(object[key].get<std::string>());
        return true;
    }
    bool Name(const ScmJson& object, const char* key, CString& out) {
        if (!Text(object, key, out, true)) return false;
        // Indexing by the key needs no test here, because Text has already refused an object
        // without it.
        return out.IsEmpty() ? Fail(object[key], std::string("\"") + key + "\" must not be empty") : true;
    }
    bool Flag(const ScmJson& object, const char* key, bool& out) {
        if (!object.contains(key)) return true;
        if (!object[key].is_boolean()) return Fail(object[key], std::string("\"") + key + "\" must be true or false");
        out = object[key].get<bool>();
        return true;
    }
    bool At(const ScmJson& object, const char* key, CPoint& out, bool required) {
        if (!object.contains(key)) return required ? Fail(object, std::string("\"") + key + "\" is missing") : true;
        return Point(object[key], out);
    }
    // Allows just under a full turn either way. The callers bring a negative angle into the normal
    // range with CAngle::Normalized before they store it.
    bool Turn(const ScmJson& object, const char* key, int& out) {
        return Number(object, key, out, false, -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1);
    }
    template <class T>
    bool Ref(const ScmJson& object, const char* key, const std::map<CString, T*>& known, T*& out, bool required) {
        // Unlike the other readers this one clears out first, so a missing optional reference
        // gives null and not the caller's earlier value. A name that is given but unknown is
        // refused even when the key is optional. The key also serves as the word for the kind in
        // the message.
        out = nullptr;
        CString name;
        if (!object.contains(key)) return required ? Fail(object, std::string("\"") + key + "\" is missing") : true;
        if (!Text(object, key, name, true)) return false;
        auto it = known.find(name);
        if (it == known.end()) return Fail(object[key], std::string("no ") + key + " named \"" + name.str() + "\"");
        out = it->second;
        return true;
    }
    // Whether the name is taken has to be asked before the new object is entered under it. The
    // callers put this test after Name in the same chain of conditions, so the name has been read
    // when the maps are searched.
    bool Unique(const ScmJson& at, bool taken, const char* what, const CString& name) {
        return taken ? Fail(at, std::string(what) + " \"" + name.str() + "\" is given twice") : true;
    }
    bool AddNode(const ScmJson& at, const CString& name, CNode* node) {
        // A node name that is already there keeps its first node, and the entry is refused. This
        // is what makes node names unique across pads, junctions, terminals and block pins.
        if (!nodes.emplace(name, node).second) return Fail(at, "node \"" + name.str() + "\" is given twice");
        return true;
    }
    bool NetOf(const ScmJson& object, CNet*& net, bool required) { return Ref(object, "net", nets, net, required); }

    bool Labels(const ScmJson& object, CValuePositions& into) {
        // Reads the "labels" list of a symbol, pad, instance, block or block pin. The parts of a
        // label go straight into v, so an optional one that is missing keeps what a new
        // CValuePosition has, except the style, which becomes null.
        return Each(object, "labels", [&](const ScmJson& item) {
            CValuePosition v;
            int angle = 0;
            if (!Object(item, "a label", {"kind", "position", "angle", "style", "alignment", "shown"}) ||
                !Number(item, "kind", v.kind, true) || !At(item, "position", v.position, true) ||
                !Turn(item, "angle", angle) || !Ref(item, "style", textStyles, v.style, false) ||
                !Number(item, "alignment", v.alignment, false) || !Flag(item, "shown", v.displayed))
                return false;
            v.angle = CAngle(CAngle::Normalized(angle));
            into.Add(v);
            return true;
        });
    }

    // A drawn line of a symbol or of the sheet: its style, whether it is
    // filled, and its outline.
    bool Line(const ScmJson& l, const CLineStyle*& lineStyle, bool& filled, HostOutline& outline) {
        if (!Object(l, "a line", {"lineStyle", "filled", "outline"}) ||
            !Ref(l, "lineStyle", lineStyles, lineStyle, false) || !Flag(l, "filled", filled))
            return false;
        // Tested apart from the keys above, since ReadOutline is handed the value itself and the
        // lookup needs the key to be there.
        if (!l.contains("outline")) return Fail(l, "\"outline\" is missing");
        return HostOutlineForm::ReadOutline(document, l["outline"], outline, error);
    }

    // The styles of a name and a width under the key, into the sheet's list
    // and the map by name.
    template <typename List, typename Map>
    bool WidthStyles(const ScmJson& root, const char* key, const std::string& what, List& list, Map& byName) {
        using Style = typename List::value_type::element_type;
        // The list decides which style class is made, so line styles and wire styles share this
        // code. A width below 0 is refused.
        return Each(root, key, [&](const ScmJson& item) {
            CString name;
            int width = 0;
            if (!Object(item, ("a " + what).c_str(), {"name", "width"}) || !Name(item, "name", name) ||
                !Number(item, "width", width, true, 0) || !Unique(item, byName.count(name), what.c_str(), name))
                return false;
            // The list owns the style and the map takes the plain pointer. The pointer stays good
            // when the list grows, because only the owning pointers move and not the styles.
            list.push_back(std::make_unique<Style>(name, width));
            byName[name] = list.back().get();
            return true;
        });
    }

    bool Styles(const ScmJson& root);
    bool Symbols(const ScmJson& root);
    bool PartTypes(const ScmJson& root);
    bool Components(const ScmJson& root);
    bool Wiring(const ScmJson& root);
    bool Blocks(const ScmJson& root);
    bool Drawing(const ScmJson& root, std::map<CString, CDesignItem*>& named);
    bool Settings(const ScmJson& root);
};

bool ScmSheetReader::Styles(const ScmJson& root) {
    // Fonts come first because a text style looks its font up in the map filled here. The other
    // lists do not refer to one another.
    return Each(root, "fonts", [&](const ScmJson& item) {
               if (!item.is_string() || item.get<std::string>().empty()) return Fail(item, "a font must be a name");
               CString name(item.get<std::string>());
               sheet.Fonts().push_back(std::make_unique<CTypeFont>(name));
               fonts[name] = sheet.Fonts().back().get();
               return true;
           }) &&
           Each(root, "textStyles", [&](const ScmJson& item) {
               CString name;
               int height = 0, width = 0;
               const CTypeFont* font = nullptr;
               if (!Object(item, "a text style", {"name", "height", "width", "font"}) || !Name(item, "name", name) ||
                   !Number(item, "height", height, true, 0) || !Number(item, "width", width, true, 0) ||
                   !Ref(item, "font", fonts, font, false) || !Unique(item, textStyles.count(name), "text style", name))
                   return false;
               textStyles[name] = items.AddTextStyle(name, height, width, false, font);
               return true;
           }) &&
           WidthStyles(root, "lineStyles", "line style", sheet.LineStyles(), lineStyles) &&
           WidthStyles(root, "wireStyles", "wire style", sheet.WireStyles(), wireStyles) &&
           Each(root, "padStyles", [&](const ScmJson& item) {
               CString name;
               CPadShapeValues v;
               int hole = 0;
               bool plated = false;
               // The shape, the sizes and the hole must be at least 0; "fourth" has no such bound
               // and may be negative.
               if (!Object(item, "a pad style", {"name", "shape", "size", "second", "third", "fourth", "hole", "plated"}) ||
                   !Name(item, "name", name) || !Number(item, "shape", v.shape, true, 0) ||
                   !Number(item, "size", v.size, true, 0) || !Number(item, "second", v.second, false, 0) ||
                   !Number(item, "third", v.third, false, 0) || !Number(item, "fourth", v.fourth, false) ||
                   !Number(item, "hole", hole, false, 0) || !Flag(item, "plated", plated) ||
                   !Unique(item, padStyles.count(name), "pad style", name))
                   return false;
               sheet.PadStyles().push_back(std::make_unique<CPadStyle>(name, v, hole, plated));
               padStyles[name] = sheet.PadStyles().back().get();
               return true;
           });
}

// Runs after Styles, whose maps it searches, and before Wiring, which takes the junction style and
// the default wire style from these settings.
bool ScmSheetReader::Settings(const ScmJson& root) {
    if (!root.contains("settings")) return true;
    const ScmJson& s = root["settings"];
    CScmSheetSettings& out = sheet.Settings();
    // These defaults hold once there is a "settings" object: with only "precision": 3 the sheet
    // gets mil and 3. Without the object the function has already returned and the sheet's units
    // are not touched.
    CString unit("mil");
    int precision = 2;
    // The grids and styles are read straight into the sheet's settings. A grid that is not given
    // keeps its value, but a style that is not given becomes null, because Ref clears its target.
    if (!Object(s, "the settings",
                {"units", "precision", "workingGrid", "screenGrid", "busEntrySize", "textStyle", "nameStyle",
                 "pinNameStyle", "pinNumberStyle", "netNameStyle", "lineStyle", "wireStyle", "junctionStyle"}) ||
        !Text(s, "units", unit, false) || !Number(s, "precision", precision, false, 0, 9) ||
        !Number(s, "workingGrid", out.workingGrid, false, 0) || !Number(s, "screenGrid", out.screenGrid, false, 0) ||
        !Number(s, "busEntrySize", out.busEntrySize, false, 0) || !Ref(s, "textStyle", textStyles, out.textStyle, false) ||
        !Ref(s, "nameStyle", textStyles, out.symbolNameStyle, false) ||
        !Ref(s, "pinNameStyle", textStyles, out.pinNameStyle, false) ||
        !Ref(s, "pinNumberStyle", textStyles, out.pinNumberStyle, false) ||
        !Ref(s, "netNameStyle", textStyles, out.netNameStyle, false) ||
        !Ref(s, "lineStyle", lineStyles, out.lineStyle, false) || !Ref(s, "wireStyle", wireStyles, out.wireStyle, false) ||
        !Ref(s, "junctionStyle", padStyles, out.junctionStyle, false))
        return false;
    sheet.SetUnits(unit, precision);
    return true;
}

bool ScmSheetReader::Symbols(const ScmJson& root) {
    return Each(root, "symbols", [&](const ScmJson& item) {
        CString name;
        CPoint origin;
        int type = 0;
        if (!Object(item, "a symbol", {"name", "type", "origin", "labels", "pads", "lines", "texts"}) ||
            !Name(item, "name", name) || !Number(item, "type", type, false, 0) || !At(item, "origin", origin, false) ||
            !Unique(item, symbols.count(name), "symbol", name))
            return false;
        CSymbol* symbol = sheet.NewSymbol(name, type);
        // Entered before its pads and lines are read. Its own parts do not refer to symbols, so
        // the early entry matters only to the sections that follow.
        symbols[name] = symbol;
        symbol->SetOrigin(origin);
        return Labels(item, symbol->ValuePositions()) &&
               Each(item, "pads", [&](const ScmJson& p) {
                   int number = 0;
                   CPoint position;
                   const CPadStyle* style = nullptr;
                   if (!Object(p, "a pad", {"number", "position", "style", "labels"}) ||
                       !Number(p, "number", number, true) || !At(p, "position", position, true) ||
                       !Ref(p, "style", padStyles, style, false))
                       return false;
                   // AddPad takes the pad over and hands back the pointer through which its labels
                   // are added. Pad numbers are not compared here, but two equal ones in a symbol
                   // give two nodes of the same name, so Components refuses an instance of that
                   // symbol.
                   CFreePad* pad = symbol->AddPad(std::make_unique<CFreePad>(number, position, style));
                   return Labels(p, *pad);
               }) &&
               Each(item, "lines", [&](const ScmJson& l) {
                   const CLineStyle* lineStyle = nullptr;
                   bool filled = false;
                   HostOutline outline;
                   if (!Line(l, lineStyle, filled, outline)) return false;
                   symbol->AddCopper(std::make_unique<CFreeCopper>(outline.shape, nullptr, lineStyle, filled));
                   return true;
               }) &&
               Each(item, "texts", [&](const ScmJson& t) {
                   CString text;
                   CPoint position;
                   const CTextStyle* style = nullptr;
                   int angle = 0;
                   bool mirrored = false;
                   if (!Object(t, "a text", {"text", "position", "style", "angle", "mirrored"}) ||
                       !Text(t, "text", text, true) || !At(t, "position", position, true) ||
                       !Ref(t, "style", textStyles, style, false) || !Turn(t, "angle", angle) ||
                       !Flag(t, "mirrored", mirrored))
                       return false;
                   // The symbol owns the text from here on; angle and mirroring are set through
                   // the pointer it returns.
                   CFreeText* free = symbol->AddText(std::make_unique<CFreeText>(text, position, style));
                   free->SetAngle(CAngle(CAngle::Normalized(angle)));
                   free->SetMirrored(mirrored);
                   return true;
               });
    });
}

bool ScmSheetReader::PartTypes(const ScmJson& root) {
    return Each(root, "partTypes", [&](const ScmJson& item) {
        CString name, reference;
        bool scmOnly = false;
        if (!Object(item, "a part type", {"name", "reference", "scmOnly", "gates", "package"}) ||
            !Name(item, "name", name) || !Text(item, "reference", reference, false) || !Flag(item, "scmOnly", scmOnly) ||
            !Unique(item, sheet.FindPartType(name) != nullptr, "part type", name))
            return false;
        CScmPartType* type = sheet.NewPartType(name);
        // The type is already part of the sheet here, and the rest of the entry is filled into it
        // in place.
        type->scmOnly = scmOnly;
        type->component.SetDefaultReference(reference);
        if (!Each(item, "gates", [&](const ScmJson& g) {
                CString symbol;
                std::vector<CString> pins;
                // The gate's symbol is kept as a name and not looked up among the symbols, so a
                // gate may name one that the file does not define. The pin list may be empty.
                if (!Object(g, "a gate", {"symbol", "pins"}) || !Text(g, "symbol", symbol, true) ||
                    !Each(g, "pins", [&](const ScmJson& p) {
                        if (!p.is_string()) return Fail(p, "a pin name must be a text");
                        pins.emplace_back(p.get<std::string>());
                        return true;
                    }))
                    return false;
                type->component.AddGate(CScmGate(symbol, std::move(pins)));
                return true;
            }))
            return false;
        // Without a package the type's pcb stays null. Components tests for that and then names
        // pins by their terminal numbers.
        if (!item.contains("package")) return true;
        const ScmJson& package = item["package"];
        CString packageName, footprint;
        if (!Object(package, "a package", {"name", "symbol", "gates"}) || !Text(package, "name", packageName, false) ||
            !Text(package, "symbol", footprint, false))
            return false;
        type->component.SetPackage(packageName);
        type->pcb = std::make_unique<CPcbComponent>(packageName, footprint);
        return Each(package, "gates", [&](const ScmJson& gate) {
            CGateMap& map = type->pcb->AddGate();
            if (!gate.is_array()) return Fail(gate, "a gate map must be a list");
            for (const ScmJson& pin : gate) {
                // A null takes up a place in the gate map without a pin, so that the pins after it
                // keep their own places.
                if (pin.is_null()) {
                    map.AddPin(nullptr);
                    continue;
                }
                CString number, net;
                // What a pin has when "pcbPin" is not given. A given number may go down to -2;
                // anything below is refused.
                int pcbPin = CGatePin::kNotOnFootprint;
                std::vector<CString> pcbPins;
                if (!Object(pin, "a gate pin", {"number", "pcbPin", "pcbPins", "net"}) ||
                    !Text(pin, "number", number, true) || !Number(pin, "pcbPin", pcbPin, false, -2) ||
                    !Text(pin, "net", net, false) || !Each(pin, "pcbPins", [&](const ScmJson& p) {
                        if (!p.is_string()) return Fail(p, "a PCB pin must be a text");
                        pcbPins.emplace_back(p.get<std::string>());
                        return true;
                    }))
                    return false;
                // Pins are added in list order, and that order is how GetPin finds them for an
                // instance later on.
                map.AddPin(std::make_unique<CGatePin>(number, pcbPin, net, std::move(pcbPins)));
            }
            return true;
        });
    });
}

bool ScmSheetReader::Components(const ScmJson& root) {
    // The order is fixed: a name's place in this array is its index in namesShown.
    static const char* const kNames[] = {"RefDes", "PartName", "Package", "Symbol"};
    return Each(root, "components", [&](const ScmJson& item) {
        CString name;
        CScmPartType* type = nullptr;
        // Ref searches a map, while part types are kept only in the sheet's list, so a map of them
        // is built here. It must be made before the condition that looks up "partType".
        std::map<CString, CScmPartType*> known;
        for (const auto& t : sheet.PartTypes()) known[t->GetName()] = t.get();
        if (!Object(item, "a component", {"name", "partType", "shown", "attributes", "instances"}) ||
            !Name(item, "name", name) || !Ref(item, "partType", known, type, true) ||
            !Unique(item, sheet.FindComponent(name) != nullptr, "component", name))
            return false;
        CComponent* component = sheet.NewComponent(name);
        CScmComponentInfo& info = sheet.ComponentInfo(component);
        info.partType = type;
        // A "shown" list replaces the defaults: all four names are switched off and then the
        // listed ones switched on. An empty list therefore hides them all, while a missing one
        // leaves the defaults of the component's info.
        if (item.contains("shown")) {
            info.namesShown.fill(false);
            if (!Each(item, "shown", [&](const ScmJson& s) {
                    // For "Package" the loop stops at i = 2 and sets namesShown[2]. An item that
                    // matches none of the four, or is not a text, reaches the refusal below.
                    for (int i = 0; i < 4; ++i)
                        if (s.is_string() && s.get<std::string>() == kNames[i]) {
                            info.namesShown[static_cast<std::size_t>(i)] = true;
                            return true;
                        }
                    return Fail(s, "a shown name must be RefDes, PartName, Package or Symbol");
                }))
                return false;
        }
        if (!Each(item, "attributes", [&](const ScmJson& a) {
                CString attribute, value;
                bool shown = false;
                if (!Object(a, "an attribute", {"name", "value", "shown"}) || !Name(a, "name", attribute) ||
                    !Text(a, "value", value, false) || !Flag(a, "shown", shown))
                    return false;
                // The repeat is already known here, so Unique is called with true just to word the
                // refusal.
                if (component->FindAttribute(attribute)) return Unique(a, true, "attribute", attribute);
                component->SetAttribute(attribute, 0, value);
                // One flag is added for each attribute set, in the same order, so the two lists
                // stay in step. An attribute added without its flag would shift the flags of those
                // after it.
                info.attributeShown.push_back(shown);
                return true;
            }))
            return false;
        int index = 0;
        return Each(item, "instances", [&](const ScmJson& i) {
            CSymbol* symbol = nullptr;
            // The gate number defaults to the instance's place in the list: the third instance
            // without "gate" gets 2.
            int gate = index, rotation = 0;
            bool mirrored = false, placed = true, numbers = true, names = true;
            CPoint at;
            if (!Object(i, "a symbol instance",
                        {"symbol", "gate", "at", "rotation", "mirrored", "placed", "pinNumbersShown", "pinNamesShown",
                         "labels"}) ||
                !Ref(i, "symbol", symbols, symbol, true) || !Number(i, "gate", gate, false, 0, 100000) ||
                !At(i, "at", at, false) || !Turn(i, "rotation", rotation) || !Flag(i, "mirrored", mirrored) ||
                !Flag(i, "placed", placed) || !Flag(i, "pinNumbersShown", numbers) || !Flag(i, "pinNamesShown", names))
                return false;
            CSymbolInstance* instance = component->AddSymbolInstance(symbol);
            // Placing, position, rotation and mirroring all come before the pads, because ToBoard
            // is used for the pads below and has to see the finished placement.
            instance->SetPlaced(placed);
            instance->SetPosition(at);
            instance->SetRotation(CAngle::Normalized(rotation));
            if (mirrored) instance->Mirror(true, at);
            // Set a second time so that the instance ends with the rotation the file gives,
            // whatever mirroring did to it.
            instance->SetRotation(CAngle::Normalized(rotation));
            CScmGateInfo& gateInfo = sheet.GateInfo(instance);
            gateInfo.gateNumber = gate;
            gateInfo.pinNumbersShown = numbers;
            gateInfo.pinNamesShown = names;
            if (!Labels(i, instance->ValuePositions())) return false;
            // One pad per pad of the symbol, named by its pin number: the
            // package's pin of the gate when there is one, else the terminal
            // number.
            // The package's pins of the instance's gate (of its place when
            // the gate number is beyond the package's gates).
            const int place = index++;
            // With a package of two gates, an instance with gate 1 uses the package's gate 1. One
            // with gate 5, listed first, falls back to its place, 0. Without a package the index
            // is not used.
            const int gateIndex = type->pcb && gate < type->pcb->CountGates() ? gate : place;
            for (int p = 0; p < symbol->CountPads(); ++p) {
                const CFreePad& own = *symbol->GetPad(p);
                // Starts as the terminal number and is replaced only when the package has a pin at
                // that place in the gate. Terminal 3 mapped to pin "14" gives "14"; without a map
                // entry it stays "3".
                CString pin = CString::Formatted("%d", own.GetNumber());
                if (type->pcb)
                    if (const CGatePin* gp = type->pcb->GetPin(gateIndex, own.GetNumber())) pin = gp->GetPinNumber();
                // The pad's position is taken relative to the symbol's origin before it is placed:
                // with the origin at 100, 0 and the pad at 300, 0, ToBoard gets 200, 0. Leaving
                // the origin out would shift the pads away from the instance.
                CPad* pad = instance->AddPad(own.GetStyle(), instance->ToBoard(own.GetPosition() - symbol->GetOrigin()),
                                             nullptr);
                pad->SetName(pin);
                CScmPadInfo& padInfo = sheet.PadInfo(pad);
                padInfo.terminalNumber = own.GetNumber();
                // The symbol's pad labels are copied for this instance and moved the same way as
                // the pad. The copy keeps the symbol's own values unchanged for its other
                // instances.
                for (const CValuePosition& v : own.Values()) {
                    CValuePosition placedValue = v;
                    placedValue.position = instance->ToBoard(v.position - symbol->GetOrigin());
                    padInfo.values.Add(placedValue);
                }
                // "U1-A.3" always; "U1.3" while no other pad of the
                // component has that pin number.
                if (!AddNode(i, name + "-" + CScmSheetDesign::GateString(gate) + "." + pin, pad)) return false;
                const CString shortName = name + "." + pin;
                // With pin 1 in two gates of U1, the first pad enters "U1.1". The second fails to,
                // so the name is erased and marked ambiguous. A third pad finds the mark and does
                // not enter the name again, which it could if the name were only erased. Wires
                // must then use the long names.
                if (!ambiguous.count(shortName) && !nodes.emplace(shortName, pad).second) {
                    nodes.erase(shortName);
                    ambiguous.insert(shortName);
                }
            }
            return true;
        });
    });
}

bool ScmSheetReader::Wiring(const ScmJson& root) {
    std::map<CString, CNetClass*> classes;
    if (!Each(root, "netClasses", [&](const ScmJson& item) {
            CString name, type("Normal");
            if (!Object(item, "a net class", {"name", "type"}) || !Name(item, "name", name) ||
                !Text(item, "type", type, false) || !Unique(item, classes.count(name), "net class", name))
                return false;
            sheet.NetClasses().push_back(std::make_unique<CNetClass>(name));
            sheet.NetClasses().back()->typeText = type;
            classes[name] = sheet.NetClasses().back().get();
            return true;
        }))
        return false;
    // The node lists are put aside, since the junctions, terminals and block pins they may name
    // are made further down. The pointers lead into the document, which stays unchanged during the
    // read.
    std::vector<std::pair<CNet*, const ScmJson*>> netNodes;
    if (!Each(root, "nets", [&](const ScmJson& item) {
            CString name, key;
            CNetClass* netClass = nullptr;
            if (!Object(item, "a net", {"name", "key", "class", "nodes"}) || !Text(item, "name", name, true) ||
                !Text(item, "key", key, false) || !Ref(item, "class", classes, netClass, false))
                return false;
            // The key is what the rest of the file calls the net. Two nets may share a name if
            // their keys differ, and an unnamed net must have a key or nothing could refer to it.
            if (key.IsEmpty()) key = name;
            if (key.IsEmpty()) return Fail(item, "a net without a name needs a \"key\"");
            if (!Unique(item, nets.count(key), "net", key)) return false;
            // The second argument says whether the net has a name of its own. The key itself is
            // not handed on to the net.
            nets[key] = sheet.NewNet(name, !name.IsEmpty());
            nets[key]->SetNetClass(netClass);
            if (item.contains("nodes")) netNodes.emplace_back(nets[key], &item["nodes"]);
            return true;
        }))
        return false;
    if (!Each(root, "junctions", [&](const ScmJson& item) {
            CPoint at;
            CNet* net = nullptr;
            if (!Object(item, "a junction", {"at", "net"}) || !At(item, "at", at, true) || !NetOf(item, net, false))
                return false;
            CJunction* junction = items.AddJunction(net, at, sheet.Settings().junctionStyle, nullptr);
            junctions.push_back(junction);
            // The junction is already in the list, so its number is the size less one. It may be
            // without a net at this point and join one through a node list, a wire or a label.
            return AddNode(item, CString::Formatted("junction:%d", static_cast<int>(junctions.size()) - 1), junction);
        }))
        return false;
    if (!Each(root, "buses", [&](const ScmJson& item) {
            const CLineStyle* style = nullptr;
            HostOutline outline;
            if (!Object(item, "a bus", {"nets", "lineStyle", "outline", "terminals"}) ||
                !Ref(item, "lineStyle", lineStyles, style, false))
                return false;
            if (!item.contains("outline")) return Fail(item, "\"outline\" is missing");
            if (!HostOutlineForm::ReadOutline(document, item["outline"], outline, error)) return false;
            CBus* bus = items.AddBus(outline.shape, style, nullptr);
            // Taken before the bus is added, so it is the bus's own place in the list, and its
            // terminals use it in their node names.
            const int index = static_cast<int>(buses.size());
            buses.push_back(bus);
            if (!Each(item, "nets", [&](const ScmJson& n) {
                    // The list gives net keys while the bus stores net names. The count test comes
                    // first because indexing the map with an unknown key would add a null net,
                    // which the next statement would then follow.
                    if (!n.is_string() || !nets.count(CString(n.get<std::string>())))
                        return Fail(n, "a bus net must name a net");
                    bus->AddNetName(nets[CString(n.get<std::string>())]->GetName(), -1);
                    return true;
                }))
                return false;
            int t = 0;
            return Each(item, "terminals", [&](const ScmJson& term) {
                CPoint at, entry;
                CNet* net = nullptr;
                if (!Object(term, "a bus terminal", {"net", "at", "entry"}) || !NetOf(term, net, true) ||
                    !At(term, "at", at, true) || !At(term, "entry", entry, true))
                    return false;
                CBusTerminal* terminal = items.AddBusTerminal(bus, at, entry, nullptr);
                // A terminal joins its net at once, so a node list, wire or label that names it
                // later must be for the same net.
                net->AddNode(terminal);
                return AddNode(term, CString::Formatted("terminal:%d/%d", index, t++), terminal);
            });
        }))
        return false;
    // Has to come after the nets, which block pins refer to, and before the node lists and wires,
    // which may name those pins.
    if (!Blocks(root)) return false;
    auto nodeOf = [&](const ScmJson& object, const char* key, CNode*& node) {
        return Ref(object, key, nodes, node, true);
    };
    // Puts a node on a net if it has none and does nothing if it is already there. A node on
    // another net is refused and not moved, so two nets are never merged by a wire or a label.
    auto join = [&](const ScmJson& at, CNet* net, CNode* node) {
        if (!node->GetNet()) net->AddNode(node);
        else if (node->GetNet() != net) return Fail(at, "the node is on net \"" + node->GetNet()->GetName().str() + "\"");
        return true;
    };
    // Nodes a net lists join it first, in their order.
    for (const auto& [net, list] : netNodes) {
        if (!list->is_array()) return Fail(*list, "\"nodes\" must be a list");
        for (const ScmJson& n : *list) {
            // Tested with count first, as in the bus nets, so that an unknown name is refused and
            // does not enter a null node into the map.
            if (!n.is_string() || !nodes.count(CString(n.get<std::string>())))
                return Fail(n, "a net's node must name a node");
            if (!join(n, net, nodes[CString(n.get<std::string>())])) return false;
        }
    }
    return Each(root, "wires", [&](const ScmJson& item) {
               CNet* net = nullptr;
               CNode* from = nullptr;
               CNode* to = nullptr;
               const CTrackStyle* style = nullptr;
               HostOutline outline;
               if (!Object(item, "a wire", {"net", "from", "to", "style", "outline"}) || !NetOf(item, net, true) ||
                   !nodeOf(item, "from", from) || !nodeOf(item, "to", to) ||
                   !Ref(item, "style", wireStyles, style, false))
                   return false;
               if (!item.contains("outline")) return Fail(item, "\"outline\" is missing");
               if (!HostOutlineForm::ReadOutline(document, item["outline"], outline, error)) return false;
               // An outline of a single point passes ReadOutline but has no segment that could
               // join the two ends.
               if (outline.shape.CountSegments() == 0) return Fail(item["outline"], "a wire needs two points");
               // Both ends join the net before the wire is made, so a conflict at either end adds
               // no wire. If the second end is refused, the first has already joined.
               if (!join(item["from"], net, from) || !join(item["to"], net, to)) return false;
               // The ends are handed over as null when a node is not a CConnectPoint. The two
               // empty points do not shape the wire, as its shape is replaced by the file's
               // outline right after. A wire without a style takes the one from the settings.
               CTrack* wire = items.AddWire(net, dynamic_cast<CConnectPoint*>(from), dynamic_cast<CConnectPoint*>(to),
                                            CPoint(), CPoint(), style ? style : sheet.Settings().wireStyle, nullptr);
               wire->shape = outline.shape;
               return true;
           }) &&
           Each(root, "labels", [&](const ScmJson& item) {
               CNode* node = nullptr;
               CNet* net = nullptr;
               CPoint at;
               int angle = 0;
               bool shown = true;
               const CTextStyle* style = nullptr;
               if (!Object(item, "a net label", {"node", "net", "at", "angle", "style", "shown"}) ||
                   !nodeOf(item, "node", node) || !NetOf(item, net, false) || !At(item, "at", at, true) ||
                   !Turn(item, "angle", angle) || !Ref(item, "style", textStyles, style, false) ||
                   !Flag(item, "shown", shown))
                   return false;
               // A label that gives a net can put a node on it that had none. Without "net" the
               // node must already be on one, which is why the labels are read after the wires.
               if (net && !join(item["net"], net, node)) return false;
               if (!node->GetNet()) return Fail(item, "a net label needs a node on a net");
               CScmText* label = items.AddItemText(node, 3, at, style, CAngle::Normalized(angle));
               // The text is taken from the net, so the file cannot give a label other words than
               // the net's name. For an unnamed net it is empty.
               label->text = node->GetNet()->GetName();
               sheet.SetLabelShown(label, shown);
               return true;
           });
}

bool ScmSheetReader::Drawing(const ScmJson& object, std::map<CString, CDesignItem*>&) {
    return Each(object, "lines", [&](const ScmJson& l) {
               const CLineStyle* lineStyle = nullptr;
               bool filled = false;
               HostOutline outline;
               if (!Line(l, lineStyle, filled, outline)) return false;
               // The shape is added under the null owner, the same one by which Blocks finds the
               // new shapes again with ShapesOf.
               CDesignShape* shape = items.AddShape(nullptr, nullptr);
               // Assigns only the CShape part, so that the geometry is replaced and the rest of
               // the CDesignShape is kept. The style and the fill follow on their own.
               static_cast<CShape&>(*shape) = outline.shape;
               shape->lineStyle = lineStyle;
               shape->filled = filled;
               return true;
           }) &&
           Each(object, "texts", [&](const ScmJson& t) {
               CString text;
               CPoint at;
               const CTextStyle* style = nullptr;
               int angle = 0;
               if (!Object(t, "a text", {"text", "at", "style", "angle"}) || !Text(t, "text", text, true) ||
                   !At(t, "at", at, true) || !Ref(t, "style", textStyles, style, false) || !Turn(t, "angle", angle))
                   return false;
               // Texts go to the end of the sheet's list, which Blocks relies on to tell new ones
               // from old.
               items.AddText(text, at, style, nullptr)->angle = CAngle::Normalized(angle);
               return true;
           });
}

bool ScmSheetReader::Blocks(const ScmJson& root) {
    // The drawn items of a block are items of the sheet; the block lists
    // them as its members.
    auto members = [&](const ScmJson& object, std::vector<CDesignItem*>& into) {
        // Counts what the sheet has before the block's drawing is read; what stands beyond these
        // counts afterwards is the block's. With 4 shapes before and 6 after, shapes 4 and 5
        // become members. This holds only while new items are added at the end.
        const std::size_t shapes = items.ShapesOf(nullptr).size(), texts = items.Texts().size();
        std::map<CString, CDesignItem*> none;
        if (!Drawing(object, none)) return false;
        // The list is fetched again because the drawing has added to the sheet since the count was
        // taken.
        const std::vector<CDesignShape*> now = items.ShapesOf(nullptr);
        for (std::size_t i = shapes; i < now.size(); ++i) into.push_back(now[i]);
        for (std::size_t i = texts; i < items.Texts().size(); ++i) into.push_back(items.Texts()[i].get());
        return true;
    };
    auto pin = [&](const ScmJson& p, CDesignItem* owner, int port, std::unique_ptr<CBlockPin>& out) {
        CPoint position;
        const CPadStyle* style = nullptr;
        CNet* net = nullptr;
        if (!Object(p, "a pin", {"name", "position", "style", "net", "labels"}) || !At(p, "position", position, true) ||
            !Ref(p, "style", padStyles, style, false) || !NetOf(p, net, false))
            return false;
        // The caller owns the pin through out, while the net, if there is one, gets only a plain
        // pointer to it. The pin is made after the checks, but its labels are read into it and can
        // still be refused.
        out = std::make_unique<CBlockPin>(owner, port);
        out->SetPosition(position);
        out->SetStyle(style);
        if (net) net->AddNode(out.get());
        return Labels(p, *out);
    };
    return Each(root, "blocks", [&](const ScmJson& item) {
               // The block belongs to the sheet from the start and its fields are read directly
               // into it, so a refused entry leaves a partly filled block there.
               CSheetBlock* block = sheet.NewBlock();
               if (!Object(item, "a block", {"name", "symbol", "at", "labels", "ports", "lines", "texts"}) ||
                   !Name(item, "name", block->name) || !Text(item, "symbol", block->symbolName, false) ||
                   !At(item, "at", block->placement, false) || !Labels(item, block->values) ||
                   !members(item, block->members))
                   return false;
               return Each(item, "ports", [&](const ScmJson& p) {
                   CString portName;
                   if (!Text(p, "name", portName, false)) return false;
                   // One name is added per port, also when it is empty, so that the names and pins
                   // keep the same order.
                   block->portNames.push_back(portName);
                   std::unique_ptr<CBlockPin> made;
                   if (!pin(p, block, block->CountPorts(), made)) return false;
                   // The plain pointer is taken before the next line moves the ownership away;
                   // after the move, made would be null.
                   block->members.push_back(made.get());
                   block->pins.push_back(std::move(made));
                   return AddNode(p, CString::Formatted("block:%s.%d", block->name, block->CountPorts()),
                                  block->pins.back().get());
               });
           }) &&
           Each(root, "blockPorts", [&](const ScmJson& item) {
               CBlockPort* port = sheet.NewBlockPort();
               if (!Object(item, "a block port", {"name", "symbol", "at", "labels", "pin", "lines", "texts"}) ||
                   !Name(item, "name", port->name) || !Text(item, "symbol", port->symbolName, false) ||
                   !At(item, "at", port->placement, false) || !Labels(item, port->values) ||
                   !members(item, port->members))
                   return false;
               // A block port has exactly one pin and cannot do without it, while a block may have
               // no ports at all.
               if (!item.contains("pin")) return Fail(item, "\"pin\" is missing");
               if (!pin(item["pin"], port, 0, port->pin)) return false;
               port->members.push_back(port->pin.get());
               // The node name is built from the port's name, so two block ports of the same name
               // are refused here.
               return AddNode(item, "port:" + port->name, port->pin.get());
           });
}

} // namespace

bool ScmDesignForm::Read(const CHostJsonDocument& document, CScmSheetDesign& design, std::string& error) {
    ScmSheetReader r(document, error, design);
    const ScmJson& root = document.Root();
    if (!r.Object(root, "a schematic design", {"schematicDesign"})) return false;
    if (!root.contains("schematicDesign")) return r.Fail(root, "a schematic design needs \"schematicDesign\"");
    const ScmJson& sheet = root["schematicDesign"];
    if (!r.Object(sheet, "a schematic design",
                  {"name", "file", "settings", "fonts", "textStyles", "lineStyles", "wireStyles", "padStyles",
                   "symbols", "partTypes", "components", "netClasses", "nets", "junctions", "buses", "blocks", "blockPorts",
                   "wires", "labels", "lines", "texts"}))
        return false;
    CString name, file;
    // Both are optional and may be empty. The name is set even then, while an empty "file" leaves
    // the document file name as it was.
    if (!r.Text(sheet, "name", name, false) || !r.Text(sheet, "file", file, false)) return false;
    design.SetName(name);
    if (!file.IsEmpty()) design.SetDocumentFileName(file);
    std::map<CString, CDesignItem*> none;
    // The order is needed: components look up symbols and part types, wiring looks up their pads
    // and uses the settings, and the settings look up styles. Only the sheet's own drawing, which
    // needs nothing but styles, could stand elsewhere after them.
    return r.Styles(sheet) && r.Settings(sheet) && r.Symbols(sheet) && r.PartTypes(sheet) && r.Components(sheet) &&
           r.Wiring(sheet) && r.Drawing(sheet, none);
}

bool ScmDesignForm::ReadFile(const std::string& path, CScmSheetDesign& design, std::string& error) {
    CHostJsonDocument document;
    if (!document.Read(path, error)) return false;
    // The path and file name are set before the content is read, so that a "file" in the document
    // replaces the name taken from the path. For a path ending in "a.json" the file name is
    // "a.json" unless the document gives another. A document that cannot be read leaves the design
    // untouched.
    design.SetPathName(CString(path));
    design.SetDocumentFileName(CFilePath(CString(path)).GetFileNameAndExtension());
    return Read(document, design, error);
}
