/*
 * Checks a library given as JSON and turns its parts and symbols into design objects and back.
 * Check walks the whole document, stops at the first fault and reports it through the document's
 * Message. ReadPart and ReadSymbol take keys and types for granted, so they need an item that has
 * passed Check; a wrong type would throw or worse. The writers omit most empty values, and the
 * readers put defaults in their place, so a default changed on one side has to change on the
 * other.
 */
#include "platform/corlow/LibraryForm.h"

#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/Libraries.h"

#include <algorithm>
#include <array>
#include <climits>
#include <set>

namespace {

using Json = LibraryForm::Json;

struct KindEntry {
    LibraryKind kind;
    const char* name;
};

// Both name lookups and KindOfClass search this table. A new kind needs a row here, a larger array
// size, and a case in the switches of LibraryClassOf and ReadSymbol.
constexpr std::array<KindEntry, 5> kKinds = {{
    {LibraryKind::kParts, "parts"},
    {LibraryKind::kPcbSymbols, "pcb-symbols"},
    {LibraryKind::kScmSymbols, "scm-symbols"},
    {LibraryKind::kPcbDocSymbols, "pcb-doc-symbols"},
    {LibraryKind::kScmDocSymbols, "scm-doc-symbols"},
}};

// The rules for one document. A method returns true when its rule holds, otherwise it fills error
// and returns false, so calls chained with || stop at the first fault and its message is kept.
// Holds references only: the document and the error string must outlive it.
struct Checker {
    const CHostJsonDocument& document;
    std::string& error;

    // Returns false in all cases, so a caller can report and leave in one statement. Callers pass
    // the offending value, or the enclosing object when a key is missing and there is no value to
    // point at.
    bool Fail(const Json& at, const std::string& text) {
        error = document.Message(at, text);
        return false;
    }

    // Refuses keys outside the list, so a misspelt optional key such as "atributes" is reported
    // instead of being silently ignored. Missing keys are not noticed here; String reports those
    // that are required.
    bool Object(const Json& value, const std::string& what, std::initializer_list<const char*> keys) {
        if (!value.is_object()) return Fail(value, what + " must be an object");
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) return Fail(it.value(), "unknown key \"" + it.key() + "\" in " + what);
        }
        return true;
    }

    // An empty text passes unless nonEmpty is set. A representation's name, for example, must be
    // present but may be "".
    bool String(const Json& object, const char* key, bool required, bool nonEmpty = false) {
        auto it = object.find(key);
        if (it == object.end()) return required ? Fail(object, std::string("\"") + key + "\" is missing") : true;
        if (!it->is_string()) return Fail(*it, std::string("\"") + key + "\" must be a text");
        if (nonEmpty && it->get<std::string>().empty()) return Fail(*it, std::string("\"") + key + "\" must not be empty");
        return true;
    }

    // Both bounds are inclusive and a missing key passes. A number with a fraction part, even 3.0,
    // is not an integer here and is refused.
    bool Int(const Json& object, const char* key, long long low, long long high) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_number_integer()) return Fail(*it, std::string("\"") + key + "\" must be an integer");
        // An unsigned value above LLONG_MAX would turn negative when read as long long:
        // 18446744073709551615 would become -1 and pass as a "version". Capped at LLONG_MAX it
        // stays above the INT_MAX limit and is refused, and the message still shows the number as
        // written.
        const long long v = it->is_number_unsigned() && it->get<unsigned long long>() > LLONG_MAX
                                ? LLONG_MAX
                                : it->get<long long>();
        if (v < low || v > high)
            return Fail(*it, std::string("\"") + key + "\" " + it->dump() + " is out of range (" +
                                 std::to_string(low) + " to " + std::to_string(high) + ")");
        return true;
    }

    bool Bool(const Json& object, const char* key) {
        auto it = object.find(key);
        if (it != object.end() && !it->is_boolean()) return Fail(*it, std::string("\"") + key + "\" must be true or false");
        return true;
    }

    bool List(const Json& object, const char* key) {
        auto it = object.find(key);
        if (it != object.end() && !it->is_array()) return Fail(*it, std::string("\"") + key + "\" must be a list");
        return true;
    }

    // Values must be texts, even for numbers, because the readers fetch them as strings without a
    // further test. An empty value is allowed, an empty name is not.
    bool Attributes(const Json& object) {
        auto it = object.find("attributes");
        if (it == object.end()) return true;
        if (!it->is_object()) return Fail(*it, "\"attributes\" must map names to texts");
        for (auto a = it->begin(); a != it->end(); ++a) {
            if (a.key().empty()) return Fail(a.value(), "an attribute name must not be empty");
            if (!a.value().is_string()) return Fail(a.value(), "attribute \"" + a.key() + "\" must be a text");
        }
        return true;
    }

    // List comes first so that the loop below runs over an array. List also passes a missing key,
    // hence the second lookup.
    bool AssocParts(const Json& object) {
        if (!List(object, "assocParts")) return false;
        auto it = object.find("assocParts");
        if (it == object.end()) return true;
        for (const Json& entry : *it) {
            if (!Object(entry, "an associated part", {"name", "quantity", "minQuantity"})) return false;
            if (!String(entry, "name", true, true) || !Int(entry, "quantity", 0, INT_MAX) ||
                !Int(entry, "minQuantity", 0, INT_MAX))
                return false;
        }
        return true;
    }

    // Types are checked before the rules that combine several keys, since those read the values
    // directly and would throw on a wrong type.
    bool Part(const Json& item) {
        if (!Object(item, "a part",
                    {"name", "group", "nameStem", "description", "version", "pins", "flag", "scmOnly", "pcbOnly",
                     "defaultFootprint", "attributes", "gates", "reps", "assocParts"}))
            return false;
        // The range of "flag" is that of one byte, because ReadPart stores it in a char.
        if (!String(item, "name", true, true) || !String(item, "group", false) || !String(item, "nameStem", false) ||
            !String(item, "description", false) || !String(item, "defaultFootprint", false) ||
            !Int(item, "version", INT_MIN, INT_MAX) || !Int(item, "pins", 0, INT_MAX) || !Int(item, "flag", 0, 255) ||
            !Bool(item, "scmOnly") || !Bool(item, "pcbOnly") || !Attributes(item) || !List(item, "gates") ||
            !List(item, "reps") || !AssocParts(item))
            return false;
        if (item.value("scmOnly", false) && item.value("pcbOnly", false))
            return Fail(item, "a part cannot be both schematic-only and PCB-only");
        // Counted before the representations are looked at, as their indexes must be below it.
        // With two gates 0 and 1 are valid; without a "gates" list the count stays 0 and no index
        // passes.
        std::size_t gates = 0;
        if (auto it = item.find("gates"); it != item.end()) {
            gates = it->size();
            for (const Json& gate : *it)
                if (!Object(gate, "a gate", {"symbol"}) || !String(gate, "symbol", true, true)) return false;
        }
        if (auto it = item.find("reps"); it != item.end())
            for (const Json& rep : *it) {
                if (!Object(rep, "a representation", {"name", "gates"}) || !String(rep, "name", true) ||
                    !List(rep, "gates"))
                    return false;
                if (auto g = rep.find("gates"); g != rep.end())
                    for (const Json& index : *g)
                        if (!index.is_number_integer() || index.get<long long>() < 0 ||
                            index.get<long long>() >= static_cast<long long>(gates))
                            return Fail(index, "a representation's gates are numbers of the part's gates, from 0");
            }
        return true;
    }

    // Pads come in two forms, a plain text or an object with a name and attributes. ReadSymbol and
    // WriteSymbol handle the same two.
    bool Symbol(const Json& item) {
        if (!Object(item, "a symbol", {"name", "type", "version", "pads", "attributes", "assocParts"})) return false;
        if (!String(item, "name", true, true) || !Int(item, "type", INT_MIN, INT_MAX) ||
            !Int(item, "version", INT_MIN, INT_MAX) || !List(item, "pads") || !Attributes(item) || !AssocParts(item))
            return false;
        if (auto it = item.find("pads"); it != item.end())
            for (const Json& pad : *it) {
                if (pad.is_string()) continue;
                // A pad with values of its own: its name and its attributes.
                if (!pad.is_object()) return Fail(pad, "a pad is given by its name, a text, or an object");
                if (!Object(pad, "a pad", {"name", "attributes"}) || !String(pad, "name", true, true) ||
                    !Attributes(pad))
                    return false;
            }
        return true;
    }
};

// The form holds names and values only; the id is worked out from the name on each read.
void ReadAttributes(const Json& item, CDesignItem& target) {
    if (auto it = item.find("attributes"); it != item.end())
        for (auto a = it->begin(); a != it->end(); ++a) {
            CString name(a.key());
            target.SetAttribute(name, AttributeIdOfName(name), CString(a.value().get<std::string>()));
        }
}

// An entry that gives only a name counts as quantity 1 with a minimum of 0.
void ReadAssocParts(const Json& item, CAssocPartList& list) {
    if (auto it = item.find("assocParts"); it != item.end())
        for (const Json& entry : *it)
            list.AddAssocPart(CString(entry["name"].get<std::string>()), entry.value("quantity", 1),
                              entry.value("minQuantity", 0));
}

// Attributes become keys of one JSON object, so if two share a name the later value replaces the
// earlier. Without attributes the key is left out.
void WriteAttributes(const CDesignItem& item, Json& out) {
    if (item.GetAttributes().empty()) return;
    Json attributes = Json::object();
    for (const CAttribute& attribute : item.GetAttributes()) attributes[attribute.name.str()] = attribute.value.str();
    out["attributes"] = attributes;
}

// Both quantities are written even when they equal the defaults of ReadAssocParts.
void WriteAssocParts(const CAssocPartList& list, Json& out) {
    if (list.GetAssocPartCount() == 0) return;
    Json parts = Json::array();
    POSITION pos;
    for (CAssocPart* entry = list.FirstAssocPart(pos); entry; entry = list.NextAssocPart(pos))
        parts.push_back({{"name", entry->GetPartName().str()},
                         {"quantity", entry->GetQuantity()},
                         {"minQuantity", entry->GetMinQuantity()}});
    out["assocParts"] = parts;
}

// A missing key and an empty text give the same result, which lets WritePart leave empty texts
// out. A value that is not a text would throw.
CString Text(const Json& item, const char* key) {
    auto it = item.find(key);
    return it == item.end() ? CString() : CString(it->get<std::string>());
}

} // namespace

// The key under which two names count as the same: "Res-A" and "RES-a" both give "res-a". Bytes
// are lowered one at a time, and the unsigned char parameter matters because tolower is undefined
// for negative values other than EOF.
std::string LibraryForm::NameKey(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// The result points to a string literal, so it stays valid and must not be freed. A value outside
// the table gives an empty text.
const char* LibraryForm::KindName(LibraryKind kind) {
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind) return entry.name;
    return "";
}

// The match is exact, including case. On false, kind is left untouched.
bool LibraryForm::KindFromName(std::string_view name, LibraryKind& kind) {
    for (const KindEntry& entry : kKinds)
        if (name == std::string_view(entry.name)) {
            kind = entry.kind;
            return true;
        }
    return false;
}

// Null is reached only by a value that is none of the enumerators listed.
const CRuntimeClass* LibraryForm::LibraryClassOf(LibraryKind kind) {
    switch (kind) {
    case LibraryKind::kParts: return RUNTIME_CLASS(CPartLibrary);
    case LibraryKind::kPcbSymbols: return RUNTIME_CLASS(CPcbSymbolLibrary);
    case LibraryKind::kScmSymbols: return RUNTIME_CLASS(CScmSymbolLibrary);
    case LibraryKind::kPcbDocSymbols: return RUNTIME_CLASS(CPcbDocSymbolLibrary);
    case LibraryKind::kScmDocSymbols: return RUNTIME_CLASS(CScmDocSymbolLibrary);
    }
    return nullptr;
}

// Matches a library class itself as well as classes derived from it; the first fitting row of
// kKinds wins. For a null or unrelated class, kind is not set.
bool LibraryForm::KindOfClass(const CRuntimeClass* libraryClass, LibraryKind& kind) {
    if (!libraryClass) return false;
    for (const KindEntry& entry : kKinds)
        if (libraryClass->IsDerivedFrom(LibraryClassOf(entry.kind))) {
            kind = entry.kind;
            return true;
        }
    return false;
}

// The kind has to be settled before the items, since it decides whether they are checked as parts
// or as symbols. "attributeNames" and "items" may both be missing. On success error is left as it
// was.
bool LibraryForm::Check(const CHostJsonDocument& document, std::string& error) {
    Checker check{document, error};
    const Json& root = document.Root();
    if (!check.Object(root, "a library", {"kind", "attributeNames", "items"})) return false;
    if (!check.String(root, "kind", true)) return false;
    LibraryKind kind;
    if (!KindFromName(root["kind"].get<std::string>(), kind))
        return check.Fail(root["kind"], "\"kind\" must be one of parts, pcb-symbols, scm-symbols, pcb-doc-symbols, "
                                        "scm-doc-symbols");
    if (!check.List(root, "attributeNames") || !check.List(root, "items")) return false;
    if (auto it = root.find("attributeNames"); it != root.end())
        for (const Json& name : *it)
            if (!check.Object(name, "an attribute name", {"name", "flags"}) || !check.String(name, "name", true, true) ||
                !check.Int(name, "flags", INT_MIN, INT_MAX))
                return false;
    // Holds the NameKey of the items seen so far, so "R1" and "r1" clash although their spelling
    // differs. The name is read only after the item has passed its own check.
    std::set<std::string> names;
    if (auto it = root.find("items"); it != root.end())
        for (const Json& item : *it) {
            if (!(IsSymbolKind(kind) ? check.Symbol(item) : check.Part(item))) return false;
            const std::string name = item["name"].get<std::string>();
            if (!names.insert(LibraryForm::NameKey(name)).second)
                return check.Fail(item["name"], "a second item named \"" + name + "\"");
        }
    return true;
}

// The part comes from new and is handed to the caller. Without withBody the gates, representations
// and associated parts are skipped, so such a part carries only its own data.
CPart* LibraryForm::ReadPart(const Json& item, bool withBody) {
    auto* part = new CPart(Text(item, "name"));
    part->SetGroupName(Text(item, "group"));
    part->SetNameStem(Text(item, "nameStem"));
    part->SetDescription(Text(item, "description"));
    part->SetVersion(item.value("version", 0));
    // Check refuses negative counts, so -1 cannot be mistaken for a count given in the file.
    part->SetPinCount(item.value("pins", -1));
    part->SetPinFlag(static_cast<char>(item.value("flag", 0)));
    part->SetScmOnly(item.value("scmOnly", false));
    part->SetPcbOnly(item.value("pcbOnly", false));
    part->SetDefaultFootprintName(Text(item, "defaultFootprint"));
    ReadAttributes(item, *part);
    if (!withBody) return part;
    // Gates go in before representations: representations refer to gates by position, and the
    // fallback below asks the body for its gate count.
    CPartBody* body = part->AddBody();
    if (auto it = item.find("gates"); it != item.end())
        for (const Json& gate : *it) body->AddGate(CString(gate["symbol"].get<std::string>()));
    // An empty list is treated like a missing one. A representation that is listed but has no
    // "gates" is different: it gets an empty gate list, not all gates.
    if (auto it = item.find("reps"); it != item.end() && !it->empty()) {
        for (const Json& rep : *it) body->AddPartRep(Text(rep, "name"), rep.value("gates", std::vector<int>{}));
    } else {
        // A part that names no representation is drawn with all its gates.
        std::vector<int> all(static_cast<std::size_t>(body->GetGateCount()));
        // Three gates give 0, 1, 2.
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        body->AddPartRep(CString(), all);
    }
    ReadAssocParts(item, *body);
    return part;
}

// The design comes from new and is handed to the caller. Parts are not designs, so kParts gives
// null and the caller must expect that.
CDesign* LibraryForm::ReadSymbol(LibraryKind kind, const Json& item) {
    CDesign* design = nullptr;
    switch (kind) {
    case LibraryKind::kPcbSymbols: design = new CPcbSymDesign; break;
    case LibraryKind::kScmSymbols: design = new CScmSymDesign; break;
    case LibraryKind::kPcbDocSymbols: design = new CPcbDocSymDesign; break;
    case LibraryKind::kScmDocSymbols: design = new CScmDocSymDesign; break;
    case LibraryKind::kParts: return nullptr;
    }
    design->SetName(Text(item, "name"));
    design->SetSymbolType(item.value("type", 0));
    design->SetVersion(item.value("version", 0));
    // PadNames and PadAttributes run in parallel: entry i of one belongs to entry i of the other.
    // A pad without attributes therefore still adds an empty entry, or the attributes of later
    // pads would shift to the wrong pad.
    if (auto it = item.find("pads"); it != item.end())
        for (const Json& pad : *it) {
            if (pad.is_string()) {
                design->PadNames().push_back(CString(pad.get<std::string>()));
                design->PadAttributes().emplace_back();
                continue;
            }
            design->PadNames().push_back(CString(pad["name"].get<std::string>()));
            design->PadAttributes().emplace_back();
            if (auto a = pad.find("attributes"); a != pad.end())
                for (auto v = a->begin(); v != a->end(); ++v)
                    design->PadAttributes().back().emplace_back(CString(v.key()), CString(v.value().get<std::string>()));
        }
    if (auto it = item.find("attributes"); it != item.end())
        for (auto a = it->begin(); a != it->end(); ++a)
            design->SetAttributeValue(CString(a.key()), CString(a.value().get<std::string>()));
    // Adds a name for attributes the design does not find by name. WriteSymbol goes through the
    // design's attribute names, not its values, so a value without a name would not be written
    // back.
    if (auto it = item.find("attributes"); it != item.end())
        for (auto a = it->begin(); a != it->end(); ++a)
            if (!design->FindAttributeName(CString(a.key())))
                design->AddAttributeName(CString(a.key()), 0, AttributeIdOfName(CString(a.key())));
    ReadAssocParts(item, design->AssocParts());
    return design;
}

// Values equal to ReadPart's defaults are mostly left out; the version is written even when it is
// 0.
Json LibraryForm::WritePart(const CPart& part) {
    Json out = Json::object();
    out["name"] = part.GetName().str();
    if (!part.GetGroupName().IsEmpty()) out["group"] = part.GetGroupName().str();
    if (!part.GetNameStem().IsEmpty()) out["nameStem"] = part.GetNameStem().str();
    if (!part.GetDescription().IsEmpty()) out["description"] = part.GetDescription().str();
    out["version"] = part.GetVersion();
    if (part.HasPinRecord()) out["pins"] = part.GetPinCount();
    // Goes through unsigned char because char may be signed: a flag read as 200 would otherwise be
    // written as -56, which Check refuses.
    if (part.GetPinFlag() != 0) out["flag"] = static_cast<unsigned char>(part.GetPinFlag());
    if (part.IsScmOnly()) out["scmOnly"] = true;
    if (part.IsPcbOnly()) out["pcbOnly"] = true;
    if (!part.GetDefaultFootprintName().IsEmpty()) out["defaultFootprint"] = part.GetDefaultFootprintName().str();
    WriteAttributes(part, out);
    // Gates are written in the body's order, which is what the representations' indexes count by.
    // A part without a body gets none of the three lists.
    if (const CPartBody* body = part.GetBody()) {
        Json gates = Json::array();
        POSITION pos;
        for (const CGate* gate = body->FirstGate(pos); gate; gate = body->NextGate(pos))
            gates.push_back({{"symbol", gate->GetDefaultSymbolName().str()}});
        if (!gates.empty()) out["gates"] = gates;
        Json reps = Json::array();
        for (const CPartRep* rep = body->FirstPartRep(pos); rep; rep = body->NextPartRep(pos))
            reps.push_back({{"name", rep->GetName().str()}, {"gates", rep->GetGateIndexes()}});
        // The representation a part without any gets on reading is not written.
        std::vector<int> all(static_cast<std::size_t>(body->GetGateCount()));
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        // The comparison includes order. For two gates, one unnamed representation with [0, 1] is
        // left out, while [1, 0] or a named one is written.
        const bool implicit = reps.size() == 1 && reps[0]["name"] == "" && reps[0]["gates"] == Json(all);
        if (!reps.empty() && !implicit) out["reps"] = reps;
        WriteAssocParts(*body, out);
    }
    return out;
}

Json LibraryForm::WriteSymbol(const CDesign& symbol) {
    Json out = Json::object();
    out["name"] = symbol.GetName().str();
    out["type"] = symbol.GetSymbolType();
    out["version"] = symbol.GetVersion();
    Json pads = Json::array();
    const auto& padAttributes = symbol.PadAttributes();
    for (std::size_t i = 0; i < symbol.PadNames().size(); ++i) {
        const CString& pad = symbol.PadNames()[i];
        // The size test covers a design with fewer attribute entries than pads; the remaining pads
        // are written as plain names.
        if (i >= padAttributes.size() || padAttributes[i].empty()) {
            pads.push_back(pad.str());
            continue;
        }
        Json values = Json::object();
        for (const auto& [name, value] : padAttributes[i]) values[name.str()] = value.str();
        pads.push_back(Json{{"name", pad.str()}, {"attributes", values}});
    }
    if (!pads.empty()) out["pads"] = pads;
    Json attributes = Json::object();
    for (const CString& name : symbol.AttributeNamesInOrder()) {
        CString value;
        // A name can be listed without having a value; it is skipped rather than written as an
        // empty text.
        if (symbol.GetAttributeValue(name, value)) attributes[name.str()] = value.str();
    }
    if (!attributes.empty()) out["attributes"] = attributes;
    // The cast only serves to call AssocParts on a const symbol; WriteAssocParts takes the list as
    // const.
    WriteAssocParts(const_cast<CDesign&>(symbol).AssocParts(), out);
    return out;
}

// The smallest library that Check accepts with an item list: "attributeNames" is optional and the
// list may be empty.
Json LibraryForm::EmptyLibrary(LibraryKind kind) {
    return Json{{"kind", KindName(kind)}, {"items", Json::array()}};
}
