/*
 * Turns a finished PadsLibrary into a JSON document and has CHostJsonDocument write it to a path,
 * once for symbols with their layers and styles and once for components. Items refer to each other
 * by name, not by position, so a pad names its style and a package names its symbol. The library
 * is only read. The small helpers build the parts that recur, and both savers return the result of
 * the final write, with error handed on to it.
 */
#include "padstranslator/import/PadsLibraryWriter.h"

#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/HostOutlineForm.h"

#include <cctype>
#include <map>
#include <vector>

namespace {

using Json = CHostJsonDocument::Json;

// A pad without a stack has no style of its own: it gets this one.
const char* const kNoStyle = "NoPadStack";

Json Point(const CPoint& p) {
    return Json::array({p.x, p.y});
}

// The item is only tested for null. Its name is worked out before this call, so the caller has to
// guard that access itself, as the copper and text entries do.
Json Name(const void* item, const CString& name) {
    return item ? Json(name.str()) : Json(nullptr);
}

// Style and alignment appear only when set; a reader has to take a missing key as none.
Json ValuePosition(const CValuePosition& v) {
    Json out = {{"kind", v.kind}, {"position", Point(v.position)}, {"angle", v.angle.Value()}};
    if (v.style) out["style"] = v.style->GetName().str();
    if (v.alignment) out["alignment"] = v.alignment;
    return out;
}

// Adds to the object passed in, which already holds the name or layer. Shape and size are written
// even when 0, the further dimensions only when they are not.
Json ShapeValues(Json out, int shape, int size, int second, int third, int fourth) {
    out["shape"] = shape;
    out["size"] = size;
    if (second) out["second"] = second;
    if (third) out["third"] = third;
    if (fourth) out["fourth"] = fourth;
    return out;
}

// The value positions of a pad or symbol, in order.
template <class Item>
Json Labels(const Item& item, std::initializer_list<int> kinds) {
    // The order follows the list of kinds, not the item, and a kind the item lacks is left out:
    // {64, 32} puts 64 first, or gives just 32 when there is no 64.
    Json labels = Json::array();
    for (int kind : kinds)
        if (const CValuePosition* v = item.FindValuePosition(kind)) labels.push_back(ValuePosition(*v));
    return labels;
}

} // namespace

// Builds the style lists first and then the symbols that name them. All lists keep the library's
// order, so the same library gives the same lists.
bool PadsLibraryWriter::SaveSymbols(const PadsLibrary& library, const std::string& path, std::string& error) {
    Json layers = Json::array();
    for (const auto& e : library.Layers()) layers.push_back({{"name", e.layer->GetName().str()}, {"type", e.layer->GetType()}});
    Json textStyles = Json::array();
    for (const auto& s : library.TextStyles())
        textStyles.push_back({{"name", s->GetName().str()}, {"height", s->GetHeight()}, {"width", s->GetLineWidth()}});
    Json lineStyles = Json::array();
    for (const auto& s : library.LineStyles()) lineStyles.push_back({{"name", s->GetName().str()}, {"width", s->GetWidth()}});
    Json padStyles = Json::array();
    bool needNoStyle = false;
    for (const auto& symbol : library.Symbols())
        for (int i = 0; i < symbol->CountPads(); ++i) needNoStyle = needNoStyle || !symbol->GetPad(i)->GetStyle();
    if (needNoStyle) padStyles.push_back({{"name", kNoStyle}, {"shape", 0}, {"size", 0}, {"hole", 0}});
    for (const auto& s : library.PadStyles()) {
        Json style = ShapeValues({{"name", s->GetName().str()}}, s->GetShape(), s->GetSize(), s->GetSecondDimension(),
                                 s->GetThirdDimension(), s->GetFourthDimension());
        style["hole"] = s->GetHoleDiameter();
        style["plated"] = s->IsPlated();
        Json exceptions = Json::array();
        for (int i = 0; i < s->CountExceptions(); ++i) {
            const CPadStyleException* x = s->GetException(i);
            // An exception is written under its layer's name, so one without a layer has nothing
            // to stand under.
            if (!x->GetLayer()) continue;
            exceptions.push_back(ShapeValues({{"layer", x->GetLayer()->GetName().str()}}, x->GetShape(), x->GetSize(),
                                             x->GetSecondDimension(), x->GetThirdDimension(),
                                             x->GetFourthDimension()));
        }
        // The key is left out altogether when no exception was written, also when all of them
        // lacked a layer.
        if (!exceptions.empty()) style["exceptions"] = exceptions;
        padStyles.push_back(style);
    }
    Json symbols = Json::array();
    for (const auto& symbol : library.Symbols()) {
        Json pads = Json::array();
        for (int i = 0; i < symbol->CountPads(); ++i) {
            const CFreePad& p = *symbol->GetPad(i);
            Json pad = {{"number", p.GetNumber()},
                        {"position", Point(p.GetPosition())},
                        {"style", p.GetStyle() ? p.GetStyle()->GetName().str() : std::string(kNoStyle)},
                        {"angle", p.GetAngle().Value()}};
            // A pad without a layer has no layer key, whereas copper and texts write null in that
            // case.
            if (p.GetLayer()) pad["layer"] = p.GetLayer()->GetName().str();
            pad["labels"] = Labels(p, {64, 32});
            pads.push_back(pad);
        }
        Json copper = Json::array();
        for (int i = 0; i < symbol->CountCoppers(); ++i) {
            const CFreeCopper& c = *symbol->GetCopper(i);
            Json item = {{"layer", Name(c.GetLayer(), c.GetLayer() ? c.GetLayer()->GetName() : CString())},
                         {"lineStyle", Name(c.GetLineStyle(), c.GetLineStyle() ? c.GetLineStyle()->GetName() : CString())},
                         {"filled", c.IsFilled()},
                         {"outline", HostOutlineForm::WriteOutline(c.GetShape(), true)}};
            copper.push_back(item);
        }
        Json texts = Json::array();
        for (int i = 0; i < symbol->CountTexts(); ++i) {
            const CFreeText& t = *symbol->GetText(i);
            texts.push_back({{"text", t.GetText().str()},
                             {"position", Point(t.GetPosition())},
                             {"style", t.GetStyle()->GetName().str()},
                             {"angle", t.GetAngle().Value()},
                             {"layer", Name(t.GetLayer(), t.GetLayer() ? t.GetLayer()->GetName() : CString())},
                             {"mirrored", t.IsMirrored()}});
        }
        symbols.push_back({{"name", symbol->GetName().str()},
                           {"origin", Point(symbol->GetOrigin())},
                           {"labels", Labels(*symbol, {1})},
                           {"pads", pads},
                           {"copper", copper},
                           {"texts", texts}});
    }
    const Json document = {{"symbolLibrary",
                            {{"layers", layers},
                             {"fonts", Json::array()},
                             {"textStyles", textStyles},
                             {"lineStyles", lineStyles},
                             {"padStyles", padStyles},
                             {"symbols", symbols}}}};
    return CHostJsonDocument::Write(path, document, error);
}

namespace {

// The footprint pad a pin number text names: its number, or none.
int PcbPin(const CString& number) {
    const std::string& text = number.str();
    // Nine digits at most keep the value within int: 999999999 fits, while a tenth digit could
    // make stoi throw. An empty text would make it throw as well.
    if (text.empty() || text.size() > 9) return -1;
    // One character that is no digit is enough for -1, so "A1" has no pad number and is known by
    // its text alone.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(text);
}

// A text with commas names several pads for one pin. "3,4" gives pcbPin -2 and pcbPins ["3", "4"],
// while "14" gives pcbPin 14 and no list. The text itself is kept as number in both cases.
Json GatePin(const CString& number) {
    if (number.Find(',') >= 0) {
        Json pins = Json::array();
        int start = 0;
        // For "3,4" the first comma is at 1, so "3" is added and start becomes 2; then no comma is
        // found, "4" is added and the loop ends. The test comes after the push so that the last
        // piece is not lost.
        for (int at = number.Find(','); ; at = number.Find(',', start)) {
            pins.push_back((at < 0 ? number.Mid(start) : number.Mid(start, at - start)).str());
            if (at < 0) break;
            start = at + 1;
        }
        return {{"number", number.str()}, {"pcbPin", -2}, {"pcbPins", pins}};
    }
    return {{"number", number.str()}, {"pcbPin", PcbPin(number)}};
}

} // namespace

// Writes one entry per component name, with the packages of that name inside it. Symbols and pin
// names are given once for the component, pin numbers once per package.
bool PadsLibraryWriter::SaveComponents(const PadsLibrary& library, const std::string& path, std::string& error) {
    Json components = Json::array();
    // The packages of each component, components in the order first made.
    std::vector<std::vector<const PadsLibrary::Component*>> groups;
    std::map<std::string, std::size_t> groupOf;
    for (const auto& c : library.Components()) {
        // groups.size() is the position the new group will get. If the key is already there,
        // emplace changes nothing and returns the old position: "A", "B", "a" go to groups 0, 1
        // and 0.
        auto [it, added] = groupOf.emplace(PadsLibrary::NameKey(c->name), groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(c.get());
    }
    for (const auto& group : groups) {
        // Name, reference, description and gates are taken from the first component alone, so
        // components of one name are expected to agree in them. ReadPartType sees to that by
        // filling all of them alike.
        const PadsLibrary::Component* first = group.front();
        Json gates = Json::array();
        for (const PadsLibrary::Gate& g : first->gates) {
            Json pins = Json::array();
            for (const CString& n : g.pinNames) pins.push_back(n.str());
            gates.push_back({{"symbol", g.symbol.str()}, {"pins", pins}});
        }
        Json packages = Json::array();
        for (const PadsLibrary::Component* c : group) {
            // A part without a footprint still gets its entry with the gates, but adds no package;
            // if it has no other component, the package list is empty.
            if (c->package.IsEmpty()) continue;
            Json attributes = Json::array();
            for (const auto& [n, v] : c->attributes) attributes.push_back({{"name", n.str()}, {"value", v.str()}});
            Json maps = Json::array();
            // The maps run parallel to the component's gates: entry 1 of map 0 is the pad for pin
            // name 1 of gate 0. The order must not change on either side.
            for (const PadsLibrary::Gate& g : c->gates) {
                Json pins = Json::array();
                for (const CString& n : g.pinNumbers) pins.push_back(GatePin(n));
                maps.push_back(pins);
            }
            // Signal pins are a gate map of their own, each pin with its net.
            if (!c->signalPins.empty()) {
                // This map comes after those of the real gates, so a package with signal pins has
                // one map more than the component has gates.
                Json pins = Json::array();
                for (const auto& [pin, net] : c->signalPins) {
                    Json item = GatePin(pin);
                    if (!net.IsEmpty()) item["net"] = net.str();
                    pins.push_back(item);
                }
                maps.push_back(pins);
            }
            // The symbol carries the package's own name, so the matching footprint is looked up
            // under that name in the symbol library.
            packages.push_back({{"name", c->package.str()}, {"symbol", c->package.str()}, {"attributes", attributes},
                                {"gates", maps}});
        }
        Json component = {{"name", first->name.str()}};
        // An empty reference or description is left out rather than written as an empty text.
        if (!first->reference.IsEmpty()) component["reference"] = first->reference.str();
        if (!first->description.IsEmpty()) component["description"] = first->description.str();
        component["gates"] = gates;
        component["packages"] = packages;
        components.push_back(component);
    }
    return CHostJsonDocument::Write(path, Json{{"componentLibrary", components}}, error);
}
