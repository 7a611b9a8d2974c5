/*
 * Calls helper functions exported by the library and prints each outcome as one line of JSON. One
 * command builds a component in a fresh design and asks for its colour bands; the other picks a
 * bridge from a fixed table, turns the remaining arguments into integers and calls it through the
 * signature its table row describes. Arguments are checked before the library is loaded, so a bad
 * command line gives kBadInput, while a library or export that can't be found gives kFailed.
 * Messages shown during a bridge call are caught and printed beside its answer.
 */
#include "tools/hosttool/FenmarchHelperCommands.h"

#include "tools/hosttool/HostLibrary.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/MessageBox.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string_view>

namespace marrowick::hosttool {

namespace {

using Json = CHostJsonDocument::Json;

int BadLine(HostStreams& streams, const std::string& message) {
    streams.err << "hosttool fenmarch: " << message << '\n';
    return kBadInput;
}

// Pads to eight digits, so 0xFF prints as 0x000000FF. That takes ten characters and the
// terminator, which fit in the buffer.
std::string Hex(DWORD colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(colour));
    return text;
}

// Collects the messages the library shows while it lives.
class Messages {
public:
    Messages() {
        // The handler captures this, which is why the class can't be copied. It answers IDOK at
        // once, so no box waits for a user, and puts a line break between successive messages.
        m_previous = SetMessageBoxHandler([this](const CString& text, UINT) {
            if (!m_text.empty()) m_text += '\n';
            m_text += text.str();
            return IDOK;
        });
    }
    // Puts back the handler that was in force before, so the capture ends with this object.
    ~Messages() { SetMessageBoxHandler(std::move(m_previous)); }
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    MessageBoxHandler m_previous;
};

// How a bridge is called: how many values it takes besides the design,
// where the design goes, and whether it answers bool or int.
enum class DesignArg { None, Second, Only };
enum class Answer { Bool, Int };

// One row has to match the exported function's real signature, because CallBridge casts the
// address by it and the compiler can't check the result. The design is not counted in values.
struct BridgeShape {
    std::string_view name;
    int values;
    DesignArg design;
    Answer answer;
};

// A new row needs a combination CallBridge has a branch for: one or two values without a design,
// and 1, 2, 3, 6 or 12 for an Int bridge with the design second.
const BridgeShape kBridges[] = {
    {"DunsmereEntryAll", 1, DesignArg::None, Answer::Bool},
    {"DunsmereEntryUnplaced", 1, DesignArg::None, Answer::Bool},
    {"DunsmereEntrySelected", 1, DesignArg::None, Answer::Bool},
    {"DunsmereSelectedOrUnplaced", 2, DesignArg::None, Answer::Bool},
    {"DunsmereEntrySetParams", 1, DesignArg::None, Answer::Bool},
    {"VelbrookEntryAllNets", 2, DesignArg::Second, Answer::Bool},
    {"VelbrookEntrySelectedNets", 1, DesignArg::None, Answer::Bool},
    {"VelbrookEntryBrowseNets", 1, DesignArg::None, Answer::Bool},
    {"VelbrookEntrySetParams", 1, DesignArg::None, Answer::Bool},
    {"OskerbyEntryAllNets", 1, DesignArg::Second, Answer::Int},
    {"OskerbyEntryBrowseNets", 1, DesignArg::Second, Answer::Int},
    {"OskerbyEntrySelectedNets", 2, DesignArg::Second, Answer::Int},
    {"OskerbyEntrySelectedConns", 3, DesignArg::Second, Answer::Int},
    {"OskerbyEntryConnection", 6, DesignArg::Second, Answer::Int},
    {"OskerbyEntryRerouteSelectedConns", 2, DesignArg::Second, Answer::Int},
    {"OskerbyEntrySketchRoute", 12, DesignArg::Second, Answer::Int},
    {"OskerbyEntrySetParams", 0, DesignArg::Only, Answer::Bool},
    {"OskerbyIsValidDesign", 0, DesignArg::Only, Answer::Bool},
};

using V = INT_PTR;

// Calls the bridge at address with its design and values as its shape says;
// the answer as an integer (bool answers as 0 or 1).
long long CallBridge(void* address, const BridgeShape& shape, CObject* design, const std::vector<V>& v) {
    // The argument is a null pointer used only for its type: the lambda casts address to that
    // function pointer type, and the caller then invokes it.
    auto as = [address](auto* type) { return reinterpret_cast<decltype(type)>(address); };
    // Tested first because these bridges take no values, so v is empty and v[0] must not be read.
    if (shape.design == DesignArg::Only) return as(static_cast<bool (*)(CObject*)>(nullptr))(design);
    if (shape.design == DesignArg::None) {
        if (shape.values == 1) return as(static_cast<bool (*)(V)>(nullptr))(v[0]);
        return as(static_cast<bool (*)(V, V)>(nullptr))(v[0], v[1]);
    }
    if (shape.answer == Answer::Bool) // Velbrook: the flag travels as a bool
        return as(static_cast<bool (*)(V, CDesign*, bool)>(nullptr))(v[0], static_cast<CDesign*>(design), v[1] != 0);
    // The first value goes before the design and the rest after it: values 1 2 3 become a call
    // with (1, design, 2, 3).
    switch (shape.values) {
    case 1: return as(static_cast<int (*)(V, CObject*)>(nullptr))(v[0], design);
    case 2: return as(static_cast<int (*)(V, CObject*, V)>(nullptr))(v[0], design, v[1]);
    case 3: return as(static_cast<int (*)(V, CObject*, V, V)>(nullptr))(v[0], design, v[1], v[2]);
    case 6: return as(static_cast<int (*)(V, CObject*, V, V, V, V, V)>(nullptr))(v[0], design, v[1], v[2], v[3], v[4], v[5]);
    default:
        return as(static_cast<int (*)(V, CObject*, V, V, V, V, V, V, V, V, V, V, V)>(nullptr))(
            v[0], design, v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
    }
}

bool ReadValue(const std::string& text, V& value) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    int base = 10;
    // More than two characters are required, so a bare "0x" is read as decimal and refused at the
    // x.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    unsigned long long magnitude = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // from_chars stops at the first character it can't use, so the end is compared as well:
    // "12abc" is refused. A magnitude beyond 64 bits comes back as an error.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return false;
    // Negation is done unsigned, where it wraps: for -5, 0 - 5 becomes the bit pattern of -5. A
    // hex value with the top bit set likewise turns negative.
    value = static_cast<V>(negative ? 0 - magnitude : magnitude);
    return true;
}

} // namespace

int RunColourBands(const std::vector<std::string>& args, HostStreams& streams) {
    std::string name, value, tolerance;
    bool haveName = false, haveValue = false, fiveBand = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--five") {
            fiveBand = true;
            continue;
        }
        if (option != "--name" && option != "--value" && option != "--tolerance")
            return BadLine(streams, "unknown option " + option);
        if (i + 1 >= args.size()) return BadLine(streams, option + " needs a value");
        // The next argument is taken whatever it looks like, and a repeated option overrides the
        // earlier one.
        if (option == "--name") name = args[++i], haveName = true;
        else if (option == "--value") value = args[++i], haveValue = true;
        else tolerance = args[++i];
    }
    // Flags are tested rather than the strings, so an empty name or value that was given
    // explicitly still passes.
    if (!haveName || !haveValue) return BadLine(streams, "colour-bands needs --name and --value");

    HostLibrary library("fenmarch", streams.err);
    using GetColourBands = bool (*)(CComponent*, CArray<DWORD, DWORD>&, DWORD, bool);
    auto getBands = library.IsLoaded() ? library.Export<GetColourBands>("_Z14GetColourBandsP10CComponentR6CArrayIjjEjb")
                                       : nullptr;
    if (!getBands) return kFailed;

    CPcbDesign design;
    CComponent* component = design.NewComponent(CString(name));
    component->SetAttribute("Value", 0, CString(value));
    // An empty tolerance leaves the attribute unset, the same as omitting the option.
    if (!tolerance.empty()) component->SetAttribute("Tolerance", 0, CString(tolerance));
    CArray<DWORD, DWORD> bands;
    const bool result = getBands(component, bands, 0, fiveBand);
    Json out = {{"result", result}, {"bands", Json::array()}};
    for (int i = 0; i < bands.GetSize(); ++i) out["bands"].push_back(Hex(bands[i]));
    // A false result is still printed and returns kDone; the return code tells only that the call
    // was made.
    streams.out << out.dump() << '\n';
    return kDone;
}

int RunBridge(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.empty()) return BadLine(streams, "bridge needs a name");
    const BridgeShape* shape = nullptr;
    for (const BridgeShape& b : kBridges)
        if (b.name == args[0]) shape = &b;
    if (!shape) return BadLine(streams, "no bridge named " + args[0]);

    // Bridges that take a design get a board unless --design says otherwise; none passes them a
    // null design.
    std::string designKind = shape->design == DesignArg::None ? "none" : "pcb";
    std::vector<V> values;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--design" && i + 1 < args.size()) {
            designKind = args[++i];
            continue;
        }
        // A --design with nothing after it also lands here and is refused as not an integer.
        V value = 0;
        if (!ReadValue(args[i], value)) return BadLine(streams, "not a 64-bit integer: " + args[i]);
        values.push_back(value);
    }
    if (designKind != "pcb" && designKind != "scm" && designKind != "none")
        return BadLine(streams, "--design takes pcb, scm or none");
    // CallBridge indexes the values by fixed positions and relies on this exact count.
    if (static_cast<int>(values.size()) != shape->values)
        return BadLine(streams, std::string(shape->name) + " takes " + std::to_string(shape->values) + " values");

    HostLibrary library("fenmarch", streams.err);
    void* address = library.IsLoaded() ? library.Export<void*>(std::string(shape->name).c_str()) : nullptr;
    if (!address) return kFailed;

    std::unique_ptr<CDesign> design;
    if (designKind == "pcb") design = std::make_unique<CPcbDesign>();
    else if (designKind == "scm") design = std::make_unique<CScmDesign>();
    // Installed just before the call and declared after the design, so it is still catching
    // messages until the text is read and goes away before the design does.
    Messages messages;
    const long long answer = CallBridge(address, *shape, design.get(), values);
    Json out = Json::object();
    if (shape->answer == Answer::Bool) out["result"] = answer != 0;
    else out["result"] = answer;
    out["error"] = messages.Text();
    streams.out << out.dump() << '\n';
    return kDone;
}

} // namespace marrowick::hosttool
