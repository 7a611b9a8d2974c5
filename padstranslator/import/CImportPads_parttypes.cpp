// Part types: components with gates, pin names, pin numbers and attributes.

#include "padstranslator/import/CImportPads.h"

#include "padstranslator/OrliskStrings.h"

namespace {

// Empty parts are kept, so "A::B" split at ':' gives "A", "" and "B". An empty text gives one
// empty part, which is why a caller may take front() without testing the size.
std::vector<CString> Split(const CString& text, char separator) {
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int at = text.Find(separator, start);
        parts.push_back(at < 0 ? text.Mid(start) : text.Mid(start, at - start));
        if (at < 0) break;
        start = at + 1;
    }
    return parts;
}

} // namespace

// Reads the header line, makes one component per decal, then has the attributes, gates and signal
// pins filled into every component of that name. With check set it stops after the header: nothing
// is added to the library, and the result tells whether the line has the form of a part type.
// Otherwise true also covers a part whose damaged remainder could be passed over.
bool CImportPads::ReadPartType(bool check) {
    CString name;
    if (!Reader().Read(name)) return false;
    CString suffix;
    // A leading backslash marks a part whose real names stand on a later "@" line; what follows
    // the backslash is a suffix for each of them. Until those names are known the part is built
    // under a working name.
    const bool special = name.Left(1) == "\\";
    if (special) {
        suffix = name.Mid(1);
        name = "SpecialPadsPart";
    }
    // Only the text before the first comma is the name: "7400,TTL" becomes "7400". A name that
    // starts with a comma ends up empty and is refused below.
    if (const int comma = name.Find(','); comma >= 0) name = name.Left(comma);
    if (name.IsEmpty() || !Reader().Peek()) return false;

    CString decals, family;
    int numbers[5] = {0, 0, 0, 0, 0};
    int count = 0;
    bool ok = Reader().Read(decals) && !decals.IsEmpty();
    CString letter = "I";
    if (ok) {
        CString token;
        if (Reader().Peek(token) && (token.CompareNoCase("I") == 0 || token.CompareNoCase("M") == 0)) {
            Reader().Read();
            letter = token;
        }
        ok = Reader().Read(family);
        while (ok && count < 5 && Reader().Read(numbers[count])) ++count;
        // Four or five numbers are accepted. The loop stops at five, so a sixth is still waiting
        // on the line and makes the header fail.
        ok = ok && count >= 4 && !Reader().Peek();
    }
    int attributes = 0, gates = 0, signalPins = 0, pinMapTokens = 0;
    if (ok) {
        // With five numbers the attribute count comes first, with four it is absent and taken as
        // 0. So "2 1 3 0 0" means 2 attributes, 1 gate and 3 signal pins, and "1 3 0 0" means the
        // same gate and signal pins without attributes.
        const int* n = count == 5 ? numbers + 1 : numbers;
        attributes = count == 5 ? numbers[0] : 0;
        gates = n[0];
        signalPins = n[1];
        pinMapTokens = n[2];
        ok = attributes >= 0 && gates >= 0 && signalPins >= 0 && pinMapTokens >= 0;
    }
    // The units are switched before the header's result is looked at, so each way out from here on
    // has to call RestoreUnits, the check and the error returns included.
    const bool unitsTaken = ApplyUnitsLetter(letter);
    if (check) {
        RestoreUnits();
        return ok;
    }
    if (!ok || !unitsTaken) {
        Error(IDS_ERROR_PART_TYPE, name);
        RestoreUnits();
        return false;
    }
    // "DIP14:SO14" makes two components of one name, one per package. "PCBNULL" stands for no
    // footprint and is stored as an empty package.
    for (const CString& decal : Split(decals, ':')) {
        if (decal.CompareNoCase("PCBNULL") == 0) {
            m_library.AddComponent(name, CString());
            continue;
        }
        // A decal listed twice, or already stored under this name, does not get a second
        // component.
        if (decal.IsEmpty() || m_library.FindComponent(name, decal)) continue;
        m_library.AddComponent(name, decal);
    }
    Reader().NextLine();

    std::vector<CString> specialNames;
    bool read = true;
    int attributeLines = attributes;
    if (special) {
        read = ReadSpecialPartLine(suffix, specialNames);
        // The "@" line just read is included in the attribute count, so a count of 3 leaves 2
        // lines. The lower bound keeps a count of 0 from turning negative.
        attributeLines = std::max(0, attributes - 1);
    }
    // Where a record fails, the rest of the part type is passed over from
    // that record on.
    int stage = 0;
    // The comma sets stage even when the read fails, so stage names the section last tried: 1
    // attributes, 2 gates, 3 signal pins, 4 pin map. It stays 0 when the "@" line failed.
    if (read) read = ReadPartAttributes(name, attributeLines), stage = 1;
    if (read) read = ReadGates(name, gates), stage = 2;
    if (read) read = ReadSignalPins(name, signalPins), stage = 3;
    // The pin map is counted in tokens, not lines, and its content is not kept.
    if (read && pinMapTokens > 0) {
        stage = 4;
        read = SkipTokens(pinMapTokens);
        if (read) Reader().NextLine();
    }
    if (read) {
        std::vector<PadsLibrary::Component*> components = m_library.ComponentsNamed(name);
        // A reference set by a QOR_NAMESTEM attribute wins; the family is only asked when there is
        // none.
        if (!components.empty() && components.front()->reference.IsEmpty()) {
            // "QOR_IC" gives "IC", "UND" leaves the reference empty, and any other family goes
            // through the table in ReferenceFromFamily.
            CString reference;
            // "VOR_" and "UND" are how this translator writes a prefix and
            // the lack of one.
            if (family.GetLength() > 4 &&
                (family.Left(4).CompareNoCase("QOR_") == 0 || family.Left(4).CompareNoCase("VOR_") == 0))
                reference = family.Mid(family.Find('_') + 1);
            else if (family.CompareNoCase("UND") != 0) reference = ReferenceFromFamily(family);
            for (PadsLibrary::Component* c : components) c->reference = reference;
        }
    } else {
        // Sections already finished are passed as 0: a failure in the signal pins (stage 3) passes
        // no gates but the whole signal pin count. The whole count will do for a section read in
        // part, because SkipPartType leaves its loop at the first line of another kind.
        const bool skipped = SkipPartType(stage <= 2 ? gates : 0, stage <= 3 ? signalPins : 0, pinMapTokens, 0);
        if (!skipped) {
            Error(IDS_ERROR_PART_TYPE, name);
            RestoreUnits();
            return false;
        }
    }
    if (special) {
        // Every real name receives a full copy of each working component, one per decal. The
        // working ones are then deleted, so that the next special part does not find them under
        // the shared name.
        std::vector<PadsLibrary::Component> copies;
        for (PadsLibrary::Component* c : m_library.ComponentsNamed(name)) copies.push_back(*c);
        for (const CString& specialName : specialNames)
            for (const PadsLibrary::Component& c : copies) {
                PadsLibrary::Component* copy = m_library.AddComponent(specialName, c.package);
                *copy = c;
                // The assignment above also copied the working name. It must be replaced before
                // DeleteComponents runs, since that deletes by the name held in the component and
                // would take the copy too.
                copy->name = specialName;
            }
        m_library.DeleteComponents(name);
    }
    RestoreUnits();
    return true;
}

// Each value goes to all components of the part, so its packages carry the same attributes. A line
// without a value still counts as one of the lines but stores nothing.
bool CImportPads::ReadPartAttributes(const CString& part, int count) {
    CString token;
    if (count > 0 && Reader().Peek(token) && token.Left(1) == "@") {
        Reader().NextLine();
        --count;
    }
    std::vector<PadsLibrary::Component*> components = m_library.ComponentsNamed(part);
    for (int i = 0; i < count; ++i) {
        CString attributeName, value;
        if (!Reader().Peek()) {
            Error(IDS_ILLEGAL_PART_ATTRIBUTES);
            return false;
        }
        // With a header the first token is the name and the rest of the line the value. Without
        // one the line is cut at its first colon, so "Cost:1:2" gives "Cost" and "1:2"; a line
        // with no colon, or with nothing before it, leaves the value empty.
        if (m_hasHeader) {
            if (!Reader().Read(attributeName)) {
                Error(IDS_ILLEGAL_PART_ATTRIBUTES);
                return false;
            }
            value = RestOfLine();
        } else {
            const CString line = ReadLine();
            const int colon = line.Find(':');
            if (colon > 0) {
                attributeName = line.Left(colon);
                value = line.Mid(colon + 1);
            }
        }
        if (!value.IsEmpty()) {
            if (attributeName.CompareNoCase("PART DESC") == 0 || attributeName.CompareNoCase("Description") == 0) {
                for (PadsLibrary::Component* c : components) c->description = ConvertDescriptionText(value);
            } else if (attributeName.CompareNoCase("QOR_NAMESTEM") == 0) {
                for (PadsLibrary::Component* c : components) c->reference = ConvertDescriptionText(value);
            } else {
                for (PadsLibrary::Component* c : components) c->attributes.emplace_back(attributeName, value);
            }
        }
        Reader().NextLine();
    }
    return true;
}

// Reads the names up to the end of the line and adds the suffix to each. A "?" stands for both 5
// and 7: with suffix "N", "@?400 LM1" gives "5400N", "7400N" and "LM1N".
bool CImportPads::ReadSpecialPartLine(const CString& suffix, std::vector<CString>& names) {
    CString token;
    if (!Reader().Read(token) || token.Left(1) != "@") {
        Error(IDS_EXPECTED_AT_LINE);
        return false;
    }
    token = token.Mid(1);
    for (;;) {
        if (!token.IsEmpty()) {
            if (token.Left(1) == "?") {
                names.push_back("5" + token.Mid(1) + suffix);
                names.push_back("7" + token.Mid(1) + suffix);
            } else {
                names.push_back(token + suffix);
            }
        }
        if (!Reader().Read(token)) break;
    }
    Reader().NextLine();
    return true;
}

bool CImportPads::ReadGates(const CString& part, int count) {
    std::vector<PadsLibrary::Component*> components = m_library.ComponentsNamed(part);
    for (int gate = 0; gate < count; ++gate) {
        CString decals;
        int unused = 0, pins = 0;
        if (!Reader().SkipString("G:") || !Reader().Read(decals) || !Reader().Read(unused) || !Reader().Read(pins) ||
            pins < 0 || decals.IsEmpty() || components.empty()) {
            Error(IDS_ILLEGAL_GATE_LINE);
            return false;
        }
        // Of several names joined by colons only the first becomes the gate's symbol.
        const CString symbol = Split(decals, ':').front();
        // The gate is added before its pins are read, because the pins go into gates.back(). If a
        // pin fails, the gate stays with the pins read so far.
        for (PadsLibrary::Component* c : components) c->gates.push_back(PadsLibrary::Gate{symbol, {}, {}});
        for (int pin = 1; pin <= pins; ++pin) {
            // The pins may run over several lines; the next one is fetched only when the current
            // line is used up.
            if (!Reader().Peek()) Reader().NextLine();
            CString token;
            if (!Reader().Read(token)) {
                Error(IDS_ILLEGAL_GATE_LINE);
                return false;
            }
            const std::vector<CString> fields = Split(token, '.');
            if (fields.size() < 3 || fields[0].IsEmpty()) {
                Error(IDS_ILLEGAL_GATE_LINE);
                return false;
            }
            // The pin name may itself hold dots: it is all after the third.
            CString pinName;
            if (fields.size() > 3) {
                // For "3.0.L.A.B" afterSwap is 3, the next dot is at 5, and the name is "A.B" from
                // position 6.
                const int afterSwap = token.Find('.', token.Find('.') + 1);
                pinName = ConvertBarring(token.Mid(token.Find('.', afterSwap + 1) + 1));
            }
            // Both lists grow together, so one index means the same pin in each. A pin without a
            // name gets an empty one to keep them in step.
            for (PadsLibrary::Component* c : components) {
                c->gates.back().pinNames.push_back(pinName);
                c->gates.back().pinNumbers.push_back(fields[0]);
            }
        }
        Reader().NextLine();
    }
    return true;
}

bool CImportPads::ReadSignalPins(const CString& part, int count) {
    std::vector<PadsLibrary::Component*> components = m_library.ComponentsNamed(part);
    for (int i = 0; i < count; ++i) {
        CString keyword, pin, width, net;
        bool ok = Reader().Read(keyword) && Reader().Read(pin);
        // Nothing left after the second token means the dotted form; otherwise width and net are
        // tokens of their own, and the net may be missing.
        if (ok && !Reader().Peek()) {
            // pin.width.net in one token
            const int first = pin.Find('.');
            const int second = first < 0 ? -1 : pin.Find('.', first + 1);
            ok = second >= 0;
            // For "14.20.VCC" the dots are at 2 and 5, giving net "VCC" and pin "14". The net is
            // taken first because the next step shortens the text it comes from.
            if (ok) {
                net = pin.Mid(second + 1);
                pin = pin.Left(first);
            }
        } else if (ok) {
            ok = Reader().Read(width);
            if (ok && Reader().Peek()) Reader().Read(net);
        }
        if (!ok || pin.IsEmpty()) {
            Error(IDS_ILLEGAL_SIGPIN_LINE);
            return false;
        }
        for (PadsLibrary::Component* c : components) c->signalPins.emplace_back(pin, net);
        Reader().NextLine();
    }
    return true;
}

// Passes over tokens across line ends but stays on the line of the last one, so the caller has to
// call NextLine afterwards.
bool CImportPads::SkipTokens(int count) {
    for (int i = 0; i < count; ++i) {
        if (!Reader().Peek() && !Reader().NextLine()) return false;
        if (!Reader().Read()) return false;
    }
    return true;
}

bool CImportPads::SkipPartType(int gates, int signalPins, int pinMapTokens, int attributes) {
    // The failing record's own line is passed over first.
    if (!Reader().NextLine() && gates + signalPins + pinMapTokens + attributes > 0) return false;
    if (!Reader().SkipLines(attributes)) return false;
    for (int g = 0; g < gates; ++g) {
        CString token;
        if (!Reader().Peek(token) || token.Left(2) != "G:") break;
        int unused = 0, pins = 0;
        CString decals;
        if (!Reader().SkipString("G:") || !Reader().Read(decals) || !Reader().Read(unused) || !Reader().Read(pins))
            return false;
        Reader().NextLine();
        if (!SkipTokens(pins)) return false;
        Reader().NextLine();
    }
    // The count is an upper limit: the loop ends early at a line that does not start with SIGPIN.
    for (int s = 0; s < signalPins; ++s) {
        CString token;
        if (!Reader().Peek(token) || token.CompareNoCase("SIGPIN") != 0) break;
        Reader().NextLine();
    }
    if (pinMapTokens > 0) {
        if (!SkipTokens(pinMapTokens)) return false;
        Reader().NextLine();
    }
    return true;
}

// The whole family name has to match, in either case: "res" gives "R", while an unlisted name
// gives "U".
CString CImportPads::ReferenceFromFamily(const CString& family) {
    static const struct {
        const char* family;
        const char* prefix;
    } kPrefixes[] = {{"CAP", "C"}, {"CON", "J"}, {"DIO", "D"}, {"EDG", "P"}, {"FUS", "F"}, {"HOL", "X"},
                     {"IND", "L"}, {"XFR", "T"}, {"OSL", "Y"}, {"POT", "P"}, {"RES", "R"}, {"RLY", "K"},
                     {"SCR", "SC"}, {"SWI", "S"}, {"TRX", "Q"}, {"ZEN", "Z"}};
    for (const auto& p : kPrefixes)
        if (family.CompareNoCase(p.family) == 0) return p.prefix;
    return "U";
}

CString CImportPads::ConvertDescriptionText(const CString& text) {
    const std::string& in = text.str();
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\' || i + 1 == in.size()) {
            out += in[i];
            continue;
        }
        // Both characters of a pair are used up together. Two backslashes followed by n thus give
        // one backslash and an n, not a line break. A single backslash at the very end has no
        // partner and is copied above.
        ++i;
        out += in[i] == 'n' ? std::string("\r\n") : std::string("\\");
    }
    return CString(out);
}

CString CImportPads::ConvertBarring(const CString& text) const {
    if (m_kind != Kind::PartTypes && m_kind != Kind::CaeDecals) return text;
    const std::string& in = text.str();
    const std::size_t slash = in.find('\\');
    if (slash == std::string::npos) return text;
    // The first backslash and each apostrophe after it become two barring characters. Writing #
    // for that character, \CS'X becomes ##CS##X. Apostrophes before the first backslash stay as
    // they are.
    const std::string bar(2, kBarringCharacter);
    std::string out = in.substr(0, slash) + bar;
    for (std::size_t i = slash + 1; i < in.size(); ++i) out += in[i] == '\'' ? bar : std::string(1, in[i]);
    return CString(out);
}
