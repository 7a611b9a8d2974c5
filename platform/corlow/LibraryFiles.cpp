/*
 * Loads component and symbol libraries from JSON files and hands out their entries by name.
 * Opening checks the complete document with the form functions below, then keeps name lists and
 * pointers into the JSON values, together with the document that owns those values. Later reads
 * run the same form functions on a stored value to build a fresh object, which the caller owns. A
 * refusal during opening carries its message up through the error string, and OpenRead splits it
 * into location and text. Closing drops the contents, after which lookups give null or empty
 * results.
 */
#include "platform/corlow/LibraryFiles.h"

#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/HostFormReader.h"
#include "platform/corlow/HostOutlineForm.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/SystemError.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace {

using Json = CHostJsonDocument::Json;

// Reads the values of the library forms, refusing with file and line.
struct FormReader : HostFormReader {
    // A list that may be left out; false after a refusal.
    template <class F>
    bool EachOf(const Json& object, const char* key, F&& each) {
        // A missing key counts as an empty list. The callback has to report its own refusal before
        // it returns false, since the walk just stops there and passes the false on.
        if (!object.contains(key)) return true;
        const Json& list = object[key];
        if (!list.is_array()) return Fail(list, std::string("\"") + key + "\" must be a list");
        for (const Json& item : list)
            if (!each(item)) return false;
        return true;
    }

    // Reads an integer within low and high, both included. When an optional key is missing, out
    // keeps the value it had, so callers set their default before the call.
    bool Int(const Json& object, const char* key, int& out, bool required, long long low = INT_MIN,
             long long high = INT_MAX) {
        if (!object.contains(key)) return required ? Fail(object, std::string("\"") + key + "\" is missing") : true;
        const Json& value = object[key];
        if (!value.is_number_integer()) return Fail(value, std::string("\"") + key + "\" must be an integer");
        // An unsigned number above LLONG_MAX would turn negative in the conversion:
        // 18446744073709551615 would read as -1 and pass wherever -1 is allowed. Held at LLONG_MAX
        // it fails the range check, as the widest range used ends at INT_MAX.
        const long long v = value.is_number_unsigned() && value.get<unsigned long long>() > LLONG_MAX
                                ? LLONG_MAX
                                : value.get<long long>();
        if (v < low || v > high)
            return Fail(value, std::string("\"") + key + "\" " + value.dump() + " is out of range (" +
                                   std::to_string(low) + " to " + std::to_string(high) + ")");
        out = static_cast<int>(v);
        return true;
    }

    // An empty text is accepted here; Name is the stricter form for keys that identify an entry.
    bool Text(const Json& object, const char* key, CString& out, bool required) {
        if (!object.contains(key)) return required ? Fail(object, std::string("\"") + key + "\" is missing") : true;
        const Json& value = object[key];
        if (!value.is_string()) return Fail(value, std::string("\"") + key + "\" must be a text");
        out = CString(value.get<std::string>());
        return true;
    }

    bool Name(const Json& object, const char* key, CString& out) {
        if (!Text(object, key, out, true)) return false;
        if (out.IsEmpty()) return Fail(object[key], std::string("\"") + key + "\" must not be empty");
        return true;
    }

    // There is no required form: a missing key leaves the caller's default in out.
    bool Bool(const Json& object, const char* key, bool& out) {
        if (!object.contains(key)) return true;
        const Json& value = object[key];
        if (!value.is_boolean()) return Fail(value, std::string("\"") + key + "\" must be true or false");
        out = value.get<bool>();
        return true;
    }

    bool Point(const Json& object, const char* key, CPoint& out, bool required) {
        if (!object.contains(key)) return required ? Fail(object, std::string("\"") + key + "\" is missing") : true;
        const Json& value = object[key];
        // Exactly two integers are wanted, so [1.5, 2] and [1, 2, 3] are both refused. The size is
        // tested before the elements are looked at.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer())
            return Fail(value, std::string("\"") + key + "\" must be a point [x, y]");
        const long long x = value[0].get<long long>(), y = value[1].get<long long>();
        if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX)
            return Fail(value, std::string("\"") + key + "\" is out of range");
        out = CPoint(static_cast<int>(x), static_cast<int>(y));
        return true;
    }

    // Accepts less than one full turn in either direction and stores the normalized angle. Unlike
    // the other optional values, a missing angle overwrites out, with the angle for 0.
    bool Angle(const Json& object, CAngle& out) {
        int value = 0;
        if (!Int(object, "angle", value, false, -(CAngle::kFullTurn - 1), CAngle::kFullTurn - 1)) return false;
        out = CAngle(CAngle::Normalized(value));
        return true;
    }

    // A reference by name to an entry of the library; null when left out.
    template <class T>
    bool Ref(const Json& object, const char* key, const std::map<CString, T*>& known, const T*& out,
             bool required = false) {
        // Cleared first so that an optional reference left out, or given as null, yields a null
        // pointer. A name that is given must be known even when the reference is optional, so the
        // entries referred to have to be read before those that use them. A null for a required
        // reference is refused by Text.
        out = nullptr;
        if (!object.contains(key) || (!required && object[key].is_null()))
            return required ? Fail(object, std::string("\"") + key + "\" is missing") : true;
        CString name;
        if (!Text(object, key, name, true)) return false;
        auto it = known.find(name);
        if (it == known.end()) return Fail(object[key], std::string("no ") + key + " named \"" + name.str() + "\"");
        out = it->second;
        return true;
    }
};

// Remembers the name in seen and refuses it the second time. The caller chooses the scope by the
// map it passes: one map for the components of a library, a new one for the packages of each
// component.
bool Unique(FormReader& reader, const Json& at, std::map<CString, int>& seen, const CString& name, const char* what) {
    if (!seen.emplace(name, 0).second)
        return reader.Fail(at, std::string(what) + " \"" + name.str() + "\" is given twice");
    return true;
}

// The name at pos of a list walked by POSITION (the index of the next name);
// empty after the last.
CString NextName(const std::vector<CString>* names, POSITION& pos) {
    // A null POSITION is index 0, so a walk starts with null. With two names pos becomes 1, then
    // 2, and the third call returns an empty name and leaves pos at 2. Callers must therefore stop
    // at the empty name and not wait for pos to become null.
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (!names || index >= names->size()) return CString();
    pos = reinterpret_cast<POSITION>(index + 1);
    return (*names)[index];
}

// "file:line: message" or "file: message" into where and why.
void SplitMessage(const std::string& message, const std::string& path, CString& location, CString& text) {
    // The known path is matched first, because a path may itself contain a colon. Otherwise the
    // first colon followed by a blank separates the two, which passes over the colon of a drive
    // such as "C:\".
    std::size_t end = message.compare(0, path.size(), path) == 0 ? path.size() : message.find(": ");
    if (end != std::string::npos && end < message.size() && message[end] == ':') {
        std::size_t digits = end + 1;
        while (digits < message.size() && std::isdigit(static_cast<unsigned char>(message[digits]))) ++digits;
        // Digits count as a line number when another colon closes them. For "lib.json:12: no
        // layer" end moves from 8 to 11, giving the location "lib.json:12" and the text "no
        // layer".
        if (digits > end + 1 && digits < message.size() && message[digits] == ':') end = digits;
    }
    // Without a separator the message is kept whole and the path alone serves as the location.
    if (end == std::string::npos || end >= message.size()) {
        location = CString(path);
        text = CString(message);
        return;
    }
    location = CString(message.substr(0, end));
    std::size_t start = end + 1;
    while (start < message.size() && message[start] == ' ') ++start;
    text = CString(message.substr(start));
}

} // namespace

// ---------------------------------------------------------------------------

bool CLibraryFile::OpenRead() {
    // Opening again starts from nothing: the old contents and the errors of an earlier attempt are
    // dropped first. m_systemError is then set just for a file that cannot be opened. A file that
    // opens but is refused leaves it at ERROR_SUCCESS, with the reason in the error texts.
    Close();
    m_errorLocation.Empty();
    m_errorText.Empty();
    m_systemError = ERROR_SUCCESS;
    CFile file;
    CFileException failure;
    if (!file.Open(m_path, CFile::modeRead | CFile::shareDenyWrite, &failure)) {
        m_systemError = SystemErrorOf(failure);
        SetLastError(m_systemError);
        m_errorLocation = m_path;
        // The exception's own code is preferred for the text when it is positive; otherwise the
        // message is made from the system error.
        m_errorText = failure.m_lOsError > 0 ? CString(std::strerror(static_cast<int>(failure.m_lOsError)))
                                             : SystemErrorMessage(m_systemError);
        return false;
    }
    // Taken while the file is still open. The same path goes to the document for reading and to
    // SplitMessage, which looks for it at the start of the message.
    const std::string native = file.GetFilePath().str();
    file.Close();
    auto document = std::make_shared<CHostJsonDocument>();
    std::string error;
    // Read has to succeed before ReadContents can use the document's root. On failure the contents
    // are cleared directly, since m_open is still false and Close would pass over them.
    if (!document->Read(native, error) || !ReadContents(document, error)) {
        ClearContents();
        SplitMessage(error, native, m_errorLocation, m_errorText);
        return false;
    }
    m_open = true;
    return true;
}

// May be called repeatedly; without a successful OpenRead there is nothing to clear.
void CLibraryFile::Close() {
    if (m_open) ClearContents();
    m_open = false;
}

// ---------------------------------------------------------------------------

struct CComponentLibrary::Contents {
    // Keeps the order of the file for the walks, which the unordered map below cannot give.
    std::vector<CString> names;
    // The pointers lead into the JSON values of the document held below and are valid as long as
    // it is kept.
    std::unordered_map<std::string, const Json*> components;
    std::shared_ptr<const CHostJsonDocument> document;
};

CComponentLibrary::CComponentLibrary(const CString& path) : CLibraryFile(path) {}
CComponentLibrary::~CComponentLibrary() = default;

namespace {

// A null value succeeds and leaves pin null. The caller still adds it to the gate map, because the
// place in the list is the pin index: in [null, {...}] the object is pin 2.
bool ReadGatePin(FormReader& r, const Json& value, std::unique_ptr<CGatePin>& pin) {
    if (value.is_null()) return true;
    if (!r.Object(value, "a gate pin", {"number", "pcbPin", "net", "pcbPins"})) return false;
    CString number, net;
    int pcbPin = CGatePin::kNotOnFootprint;
    std::vector<CString> pcbPins;
    // The lowest number accepted is -2, CGatePin::kSeveralPins; -1 stands for a pin without a pad.
    // The key is required, so the default set above does not replace a missing one.
    if (!r.Text(value, "number", number, true) || !r.Int(value, "pcbPin", pcbPin, true, -2) ||
        !r.Text(value, "net", net, false))
        return false;
    if (!r.EachOf(value, "pcbPins", [&](const Json& item) {
            if (!item.is_string()) return r.Fail(item, "a PCB pin must be a text");
            pcbPins.emplace_back(item.get<std::string>());
            return true;
        }))
        return false;
    pin = std::make_unique<CGatePin>(number, pcbPin, net, std::move(pcbPins));
    return true;
}

// Builds the package in a local and moves it to out at the end, so a refusal halfway leaves out
// untouched and frees what was built.
bool ReadPcbComponent(FormReader& r, const Json& value, std::unique_ptr<CPcbComponent>& out) {
    if (!r.Object(value, "a package", {"name", "symbol", "attributes", "gates"})) return false;
    CString name, symbol;
    if (!r.Name(value, "name", name) || !r.Text(value, "symbol", symbol, true)) return false;
    auto component = std::make_unique<CPcbComponent>(name, symbol);
    if (!r.EachOf(value, "attributes", [&](const Json& item) {
            CString attribute, text;
            if (!r.Object(item, "an attribute", {"name", "value"}) || !r.Name(item, "name", attribute) ||
                !r.Text(item, "value", text, true))
                return false;
            component->SetAttribute(attribute, 0, text);
            return true;
        }))
        return false;
    if (!r.EachOf(value, "gates", [&](const Json& gate) {
            if (!gate.is_array()) return r.Fail(gate, "a gate map must be a list of gate pins");
            // The place in the file's list becomes the gate index, from 0. The reference stays
            // good while pins are added, as the component holds its maps through pointers.
            CGateMap& map = component->AddGate();
            for (const Json& item : gate) {
                std::unique_ptr<CGatePin> pin;
                if (!ReadGatePin(r, item, pin)) return false;
                map.AddPin(std::move(pin));
            }
            return true;
        }))
        return false;
    out = std::move(component);
    return true;
}

// Reads the schematic side of a component. "packages" is allowed as a key but not read here;
// ReadContents checks the packages, and the Read that takes a package name builds one of them.
bool ReadScmComponent(FormReader& r, const Json& value, std::unique_ptr<CScmComponent>& out) {
    if (!r.Object(value, "a component", {"name", "reference", "description", "gates", "packages"})) return false;
    CString name, reference, description;
    if (!r.Name(value, "name", name) || !r.Text(value, "reference", reference, false) ||
        !r.Text(value, "description", description, false))
        return false;
    auto component = std::make_unique<CScmComponent>(name);
    component->SetDefaultReference(reference);
    component->SetDescription(description);
    if (!r.EachOf(value, "gates", [&](const Json& gate) {
            CString symbol;
            std::vector<CString> pins;
            if (!r.Object(gate, "a gate", {"symbol", "pins"}) || !r.Text(gate, "symbol", symbol, true)) return false;
            if (!r.EachOf(gate, "pins", [&](const Json& pin) {
                    if (!pin.is_string()) return r.Fail(pin, "a pin name must be a text");
                    pins.emplace_back(pin.get<std::string>());
                    return true;
                }))
                return false;
            component->AddGate(CScmGate(symbol, std::move(pins)));
            return true;
        }))
        return false;
    out = std::move(component);
    return true;
}

} // namespace

// Checks the complete library before any of it becomes visible. The contents are collected in a
// local and moved into m_contents at the end, so a refusal on the way leaves the member as it was.
bool CComponentLibrary::ReadContents(const std::shared_ptr<const CHostJsonDocument>& document, std::string& error) {
    FormReader r{{*document, error}};
    const Json& root = document->Root();
    if (!r.Object(root, "a component library", {"componentLibrary"})) return false;
    if (!root.contains("componentLibrary") || !root["componentLibrary"].is_array())
        return r.Fail(root, "a component library needs a \"componentLibrary\" list");
    auto contents = std::make_unique<Contents>();
    std::map<CString, int> seen;
    for (const Json& item : root["componentLibrary"]) {
        // Built to check the form and to get the name; it is dropped at the end of the round, and
        // Read builds another when asked.
        std::unique_ptr<CScmComponent> component;
        if (!ReadScmComponent(r, item, component)) return false;
        if (!Unique(r, item, seen, component->GetName(), "component")) return false;
        // New for each component, so two components may both have a package of the same name.
        std::map<CString, int> packages;
        if (!r.EachOf(item, "packages", [&](const Json& package) {
                std::unique_ptr<CPcbComponent> pcb;
                // The order matters: pcb is set once ReadPcbComponent has succeeded, and its
                // package name is used after that.
                return ReadPcbComponent(r, package, pcb) && Unique(r, package, packages, pcb->GetPackage(), "package");
            }))
            return false;
        contents->names.push_back(component->GetName());
        // The loop variable is a reference, so this is the address of the value inside the
        // document and not of a copy.
        contents->components[component->GetName().str()] = &item;
    }
    // The checked values are kept and turned into components when asked for.
    contents->document = document;
    m_contents = std::move(contents);
    return true;
}

void CComponentLibrary::ClearContents() {
    m_contents.reset();
}

CString CComponentLibrary::FirstComponent(POSITION& pos) const {
    pos = nullptr;
    return NextComponent(pos);
}

CString CComponentLibrary::NextComponent(POSITION& pos) const {
    return NextName(m_contents ? &m_contents->names : nullptr, pos);
}

// Builds a new component on each call and passes it to the caller, who must delete it. Null means
// that the library is not open or has no component of that name.
CScmComponent* CComponentLibrary::Read(const CString& name) const {
    if (!m_contents) return nullptr;
    auto it = m_contents->components.find(name.str());
    if (it == m_contents->components.end()) return nullptr;
    // The reader needs a document and an error string to word a refusal. The value already passed
    // the same check on opening and the message is not passed on, so an empty document will do.
    CHostJsonDocument none;
    std::string error;
    FormReader r{{none, error}};
    std::unique_ptr<CScmComponent> component;
    return ReadScmComponent(r, *it->second, component) ? component.release() : nullptr;
}

// Like the Read above, but for one package of the component; the caller owns the result. A
// component without a "packages" list gives null, as does an unknown package.
CPcbComponent* CComponentLibrary::Read(const CString& name, const CString& package) const {
    if (!m_contents) return nullptr;
    auto it = m_contents->components.find(name.str());
    if (it == m_contents->components.end() || !it->second->contains("packages")) return nullptr;
    CHostJsonDocument none;
    std::string error;
    FormReader r{{none, error}};
    for (const Json& item : (*it->second)["packages"]) {
        // The name can be taken without a check, because ReadContents refuses a package without a
        // name text. The comparison is exact, including case.
        if (item["name"].get<std::string>() != package.str()) continue;
        std::unique_ptr<CPcbComponent> component;
        return ReadPcbComponent(r, item, component) ? component.release() : nullptr;
    }
    return nullptr;
}

void CComponentLibrary::GetPackages(const CString& name, std::vector<CString>& packages) const {
    // Emptied before the lookups, so an unknown component leaves an empty list and not the
    // packages of an earlier call.
    packages.clear();
    if (!m_contents) return;
    auto it = m_contents->components.find(name.str());
    if (it == m_contents->components.end() || !it->second->contains("packages")) return;
    for (const Json& item : (*it->second)["packages"]) packages.emplace_back(item["name"].get<std::string>());
}

// ---------------------------------------------------------------------------

struct CSymbolLibraryFile::Contents {
    // These lists own the layers and styles, while the maps further down hold plain pointers to
    // the same objects. Holding them through unique_ptr keeps the addresses fixed when a list
    // grows. Members are destroyed in reverse order, so symbols still waiting in built go before
    // the layers and styles they were built with.
    std::vector<std::unique_ptr<CLayer>> layers;
    std::vector<std::unique_ptr<CTypeFont>> fonts;
    std::vector<std::unique_ptr<CTextStyle>> textStyles;
    std::vector<std::unique_ptr<CLineStyle>> lineStyles;
    std::vector<std::unique_ptr<CPadStyle>> padStyles;
    std::map<CString, CLayer*> layerNames;
    std::map<CString, CTypeFont*> fontNames;
    std::map<CString, CTextStyle*> textStyleNames;
    std::map<CString, CLineStyle*> lineStyleNames;
    std::map<CString, CPadStyle*> padStyleNames;
    std::vector<CString> names;
    // Symbols built while the file was checked, handed out once each.
    std::unordered_map<std::string, std::unique_ptr<CSymbol>> built;
    // Points into the document's JSON values, from which a symbol is built again after its checked
    // copy has been handed out.
    std::unordered_map<std::string, const Json*> symbols;
    std::shared_ptr<const CHostJsonDocument> document;
};

CSymbolLibraryFile::CSymbolLibraryFile(const CString& path) : CLibraryFile(path) {}
CSymbolLibraryFile::~CSymbolLibraryFile() = default;

namespace {

using SymbolContents = CSymbolLibraryFile::Contents;

// Serves the labels of a symbol as well as those of a single pad; into is whichever collects them.
// The position is added after all its values were read, so a refused one leaves no partial entry.
// A style left out stays null.
bool ReadValuePosition(FormReader& r, const SymbolContents& c, const Json& value, CValuePositions& into) {
    if (!r.Object(value, "a value position", {"kind", "position", "angle", "style", "alignment"})) return false;
    CValuePosition v;
    if (!r.Int(value, "kind", v.kind, true) || !r.Point(value, "position", v.position, true) ||
        !r.Angle(value, v.angle) || !r.Ref(value, "style", c.textStyleNames, v.style) ||
        !r.Int(value, "alignment", v.alignment, false))
        return false;
    into.Add(v);
    return true;
}

// Shared by a pad style and its layer exceptions, so both follow the same rules. Only shape and
// size are required. fourth alone has no lower limit of 0 and may be negative.
bool ReadShapeValues(FormReader& r, const Json& value, CPadShapeValues& v) {
    return r.Int(value, "shape", v.shape, true, 0) && r.Int(value, "size", v.size, true, 0) &&
           r.Int(value, "second", v.second, false, 0) && r.Int(value, "third", v.third, false, 0) &&
           r.Int(value, "fourth", v.fourth, false);
}

bool ReadPadStyle(FormReader& r, SymbolContents& c, const Json& value) {
    if (!r.Object(value, "a pad style",
                  {"name", "shape", "size", "second", "third", "fourth", "hole", "plated", "slot", "exceptions"}))
        return false;
    CString name;
    CPadShapeValues values;
    int hole = 0;
    bool plated = false;
    if (!r.Name(value, "name", name) || !ReadShapeValues(r, value, values) || !r.Int(value, "hole", hole, false, 0) ||
        !r.Bool(value, "plated", plated))
        return false;
    auto style = std::make_unique<CPadStyle>(name, values, hole, plated);
    // SetSlot is called just for a style that has a slot, so one without it stays as constructed.
    if (value.contains("slot")) {
        const Json& slotValue = value["slot"];
        CPadSlot slot;
        if (!r.Object(slotValue, "a slot", {"width", "shape", "length", "turned"}) ||
            !r.Int(slotValue, "width", slot.width, true, 0) || !r.Int(slotValue, "shape", slot.shape, false, 0) ||
            !r.Int(slotValue, "length", slot.length, false, 0) || !r.Bool(slotValue, "turned", slot.turned))
            return false;
        style->SetSlot(slot);
    }
    if (!r.EachOf(value, "exceptions", [&](const Json& item) {
            CPadShapeValues e;
            const CLayer* layer = nullptr;
            if (!r.Object(item, "a pad style exception", {"layer", "shape", "size", "second", "third", "fourth"}) ||
                !r.Ref(item, "layer", c.layerNames, layer, true) || !ReadShapeValues(r, item, e))
                return false;
            style->AddException(layer, e);
            return true;
        }))
        return false;
    // The pointer is taken before the move on the next line, which leaves style null. Registering
    // comes last, so a refused style is never found by name.
    c.padStyleNames[name] = style.get();
    c.padStyles.push_back(std::move(style));
    return true;
}

// Builds one symbol from its JSON value, looking up layers and styles in c without changing it. It
// runs when the library is checked and again from Read, so it must not depend on anything kept
// from the first pass.
bool ReadSymbol(FormReader& r, const SymbolContents& c, const Json& value, std::unique_ptr<CSymbol>& out) {
    if (!r.Object(value, "a symbol", {"name", "origin", "labels", "pads", "copper", "texts"})) return false;
    CString name;
    CPoint origin;
    if (!r.Name(value, "name", name) || !r.Point(value, "origin", origin, false)) return false;
    auto symbol = std::make_unique<CSymbol>(name, 0);
    symbol->SetOrigin(origin);
    if (!r.EachOf(value, "labels", [&](const Json& item) { return ReadValuePosition(r, c, item, symbol->ValuePositions()); }))
        return false;
    if (!r.EachOf(value, "pads", [&](const Json& item) {
            if (!r.Object(item, "a pad", {"number", "position", "style", "angle", "layer", "labels"})) return false;
            int number = 0;
            CPoint position;
            const CPadStyle* style = nullptr;
            const CLayer* layer = nullptr;
            CAngle angle;
            if (!r.Int(item, "number", number, false) || !r.Point(item, "position", position, true) ||
                !r.Ref(item, "style", c.padStyleNames, style, true) || !r.Angle(item, angle) ||
                !r.Ref(item, "layer", c.layerNames, layer))
                return false;
            // The symbol takes ownership of the pad; the returned pointer is used to complete it
            // and to collect its own labels, which are separate from those of the symbol.
            CFreePad* pad = symbol->AddPad(std::make_unique<CFreePad>(number, position, style));
            pad->SetAngle(angle);
            pad->SetLayer(layer);
            return r.EachOf(item, "labels", [&](const Json& label) { return ReadValuePosition(r, c, label, *pad); });
        }))
        return false;
    if (!r.EachOf(value, "copper", [&](const Json& item) {
            if (!r.Object(item, "a copper item", {"layer", "lineStyle", "filled", "outline"})) return false;
            const CLayer* layer = nullptr;
            const CLineStyle* lineStyle = nullptr;
            bool filled = false;
            if (!r.Ref(item, "layer", c.layerNames, layer) || !r.Ref(item, "lineStyle", c.lineStyleNames, lineStyle) ||
                !r.Bool(item, "filled", filled))
                return false;
            // Tested here because the outline value is passed on directly, without one of the
            // reader functions that would notice a missing key.
            if (!item.contains("outline")) return r.Fail(item, "\"outline\" is missing");
            HostOutline outline;
            // The outline is read by a function outside FormReader, so it is given the document
            // and error string explicitly and its refusal ends up in the same message.
            if (!HostOutlineForm::ReadOutline(r.document, item["outline"], outline, r.error)) return false;
            symbol->AddCopper(std::make_unique<CFreeCopper>(outline.shape, layer, lineStyle, filled));
            return true;
        }))
        return false;
    if (!r.EachOf(value, "texts", [&](const Json& item) {
            if (!r.Object(item, "a text", {"text", "position", "style", "angle", "layer", "mirrored"})) return false;
            CString text;
            CPoint position;
            const CTextStyle* style = nullptr;
            const CLayer* layer = nullptr;
            CAngle angle;
            bool mirrored = false;
            if (!r.Text(item, "text", text, true) || !r.Point(item, "position", position, true) ||
                !r.Ref(item, "style", c.textStyleNames, style, true) || !r.Angle(item, angle) ||
                !r.Ref(item, "layer", c.layerNames, layer) || !r.Bool(item, "mirrored", mirrored))
                return false;
            CFreeText* t = symbol->AddText(std::make_unique<CFreeText>(text, position, style));
            t->SetAngle(angle);
            t->SetLayer(layer);
            t->SetMirrored(mirrored);
            return true;
        }))
        return false;
    out = std::move(symbol);
    return true;
}

} // namespace

// Reads the sections in the order in which they refer to each other: layers and fonts, then text,
// line and pad styles, then symbols. The order of the keys in the file does not matter. The result
// is collected aside and moved into m_contents when all of it has passed.
bool CSymbolLibraryFile::ReadContents(const std::shared_ptr<const CHostJsonDocument>& document, std::string& error) {
    FormReader r{{*document, error}};
    const Json& root = document->Root();
    if (!r.Object(root, "a symbol library", {"symbolLibrary"})) return false;
    if (!root.contains("symbolLibrary")) return r.Fail(root, "a symbol library needs \"symbolLibrary\"");
    const Json& library = root["symbolLibrary"];
    if (!r.Object(library, "a symbol library",
                  {"layers", "fonts", "textStyles", "lineStyles", "padStyles", "symbols"}))
        return false;
    auto contents = std::make_unique<Contents>();
    Contents& c = *contents;
    if (!r.EachOf(library, "layers", [&](const Json& item) {
            CString name;
            // -1 is both the default for a definition type left out and the lowest value accepted.
            int type = 0, definitionType = -1;
            if (!r.Object(item, "a layer", {"name", "type", "definitionType"}) || !r.Name(item, "name", name) ||
                !r.Int(item, "type", type, true) || !r.Int(item, "definitionType", definitionType, false, -1))
                return false;
            // A second entry would replace the first in the name map and change what later
            // references mean, so it is refused.
            if (c.layerNames.count(name)) return r.Fail(item, "layer \"" + name.str() + "\" is given twice");
            c.layers.push_back(std::make_unique<CLayer>(name, type, definitionType));
            c.layerNames[name] = c.layers.back().get();
            return true;
        }))
        return false;
    if (!r.EachOf(library, "fonts", [&](const Json& item) {
            // Fonts are plain names and not objects, so the checks that Name makes elsewhere are
            // made here.
            if (!item.is_string() || item.get<std::string>().empty()) return r.Fail(item, "a font must be a name");
            CString name(item.get<std::string>());
            c.fonts.push_back(std::make_unique<CTypeFont>(name));
            c.fontNames[name] = c.fonts.back().get();
            return true;
        }))
        return false;
    if (!r.EachOf(library, "textStyles", [&](const Json& item) {
            CString name;
            int height = 0, width = 0;
            // Stays null for a text style that names no font; a font that is named must be in the
            // list read above.
            const CTypeFont* font = nullptr;
            if (!r.Object(item, "a text style", {"name", "height", "width", "font"}) || !r.Name(item, "name", name) ||
                !r.Int(item, "height", height, true, 0) || !r.Int(item, "width", width, true, 0) ||
                !r.Ref(item, "font", c.fontNames, font))
                return false;
            if (c.textStyleNames.count(name)) return r.Fail(item, "text style \"" + name.str() + "\" is given twice");
            c.textStyles.push_back(std::make_unique<CTextStyle>(name, height, width, font));
            c.textStyleNames[name] = c.textStyles.back().get();
            return true;
        }))
        return false;
    if (!r.EachOf(library, "lineStyles", [&](const Json& item) {
            CString name;
            int width = 0;
            if (!r.Object(item, "a line style", {"name", "width"}) || !r.Name(item, "name", name) ||
                !r.Int(item, "width", width, true, 0))
                return false;
            if (c.lineStyleNames.count(name)) return r.Fail(item, "line style \"" + name.str() + "\" is given twice");
            c.lineStyles.push_back(std::make_unique<CLineStyle>(name, width));
            c.lineStyleNames[name] = c.lineStyles.back().get();
            return true;
        }))
        return false;
    if (!r.EachOf(library, "padStyles", [&](const Json& item) {
            // The duplicate test must come before ReadPadStyle, which enters the style in the name
            // map itself. The item is still unchecked at this point, hence the tests of its form;
            // a malformed one falls through and is refused by ReadPadStyle.
            if (item.is_object() && item.contains("name") && item["name"].is_string() &&
                c.padStyleNames.count(CString(item["name"].get<std::string>())))
                return r.Fail(item, "pad style \"" + item["name"].get<std::string>() + "\" is given twice");
            return ReadPadStyle(r, c, item);
        }))
        return false;
    if (!r.EachOf(library, "symbols", [&](const Json& item) {
            std::unique_ptr<CSymbol> symbol;
            if (!ReadSymbol(r, c, item, symbol)) return false;
            // Copied out because symbol is moved into built below, while the name is still needed
            // as the key for the JSON value.
            const std::string name = symbol->GetName().str();
            if (c.built.count(name)) return r.Fail(item, "symbol \"" + name + "\" is given twice");
            c.names.push_back(symbol->GetName());
            c.built[name] = std::move(symbol);
            c.symbols[name] = &item;
            return true;
        }))
        return false;
    c.document = document;
    m_contents = std::move(contents);
    return true;
}

void CSymbolLibraryFile::ClearContents() {
    m_contents.reset();
}

// Names come in file order; the walk ends with an empty name, which no symbol can have because
// ReadSymbol refuses it.
CString CSymbolLibraryFile::FirstSymbolName(POSITION& pos) const {
    pos = nullptr;
    return NextSymbolName(pos);
}

CString CSymbolLibraryFile::NextSymbolName(POSITION& pos) const {
    return NextName(m_contents ? &m_contents->names : nullptr, pos);
}

// Gives the caller a symbol of its own on each call. It is built with pointers to layers and
// styles owned by the contents, so the library must stay open while these are used.
CSymbol* CSymbolLibraryFile::Read(const CString& name) {
    if (!m_contents) return nullptr;
    auto built = m_contents->built.find(name.str());
    // The first call for a name releases the symbol made during the check. The entry stays behind
    // with a null pointer, so the next call fails this test and builds a new symbol from the JSON
    // value.
    if (built != m_contents->built.end() && built->second) return built->second.release();
    auto it = m_contents->symbols.find(name.str());
    if (it == m_contents->symbols.end()) return nullptr;
    CHostJsonDocument none;
    std::string error;
    FormReader r{{none, error}};
    std::unique_ptr<CSymbol> symbol;
    // Passing the same contents makes a rebuilt symbol refer to the same layer and style objects
    // as the first one.
    return ReadSymbol(r, *m_contents, *it->second, symbol) ? symbol.release() : nullptr;
}
