/*
 * Splits a written design file into lines and reads them into tables that a test can query. The
 * constructor does the whole job: it walks the lines, hands a section it knows to a reader method
 * and goes on where that reader stopped. The readers step over item bodies by the counts in the
 * item heads, so a wrong count can make them meet a line of the wrong form. Wire ends are looked
 * up last, against the filled tables. What does not fit is added to the problems list, so a caller
 * builds the object and then looks at its public members.
 */
#pragma once

// An independent reading of a written schematic design file: the items
// that *PART*, *OFFPAGE REFS* and *TIEDOTS* define, the signals of
// *CONNECTION* with their wires, and the *NETNAMES* lines. Written from the
// file format, not from the writer; Problems() lists what breaks the
// format's own rules (counts that do not match the lines after them, wire
// ends naming nothing that was defined).

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

struct ScmCheckedWire {
    std::string from, to;
    int vertices = 0, flags = 0;
};

struct ScmCheckedOffPage {
    std::vector<std::string> fields;
};

class ScmFileCheck {
public:
    explicit ScmFileCheck(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            m_lines.push_back(line);
        }
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const std::string& line = m_lines[i];
            if (line.rfind("*PART*", 0) == 0) i = ReadParts(i + 2) - 1;
            else if (line == "*OFFPAGE REFS*") i = ReadList(i + 2, [&](const std::vector<std::string>& f) { offPage[f[0]] = {f}; }) - 1;
            else if (line == "*TIEDOTS*") i = ReadList(i + 2, [&](const std::vector<std::string>& f) { tieDots.insert(f[0]); }) - 1;
            else if (line == "*CONNECTION*") i = ReadSignals(i + 2) - 1;
            else if (line == "*NETNAMES*") i = ReadList(i + 2, [&](const std::vector<std::string>& f) { netNames.push_back(f); }) - 1;
        }
        // This waits for the loop above, since a wire can name an item of a section that comes
        // later in the text.
        for (const auto& [net, wires] : signals)
            for (const ScmCheckedWire& w : wires)
                for (const std::string& end : {w.from, w.to})
                    if (!Defined(end)) problems.push_back("signal " + net + ": the end " + end + " names nothing");
    }

    // Fields split at single blanks (an empty field between two blanks
    // kept), quoted texts unquoted.
    static std::vector<std::string> Fields(const std::string& line) {
        std::vector<std::string> fields;
        std::string field;
        // any tells an empty line, which has no fields, from a line of "", which has one empty
        // field.
        bool quoted = false, any = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char ch = line[i];
            if (quoted) {
                if (ch == '\\' && i + 1 < line.size()) field += line[++i];
                else if (ch == '"') quoted = false;
                else field += ch;
            } else if (ch == '"') {
                quoted = true;
            } else if (ch == ' ') {
                fields.push_back(field);
                field.clear();
            } else {
                field += ch;
            }
            any = true;
        }
        if (any) fields.push_back(field);
        return fields;
    }

    // Whether a wire end names an item: a tie dot or off-page reference
    // itself, or a pin ("NAME.PIN") of a part, block or schematic-only
    // reference.
    bool Defined(const std::string& end) const {
        if (tieDots.count(end) || offPage.count(end)) return true;
        const std::size_t dot = end.rfind('.');
        if (dot == std::string::npos) return false;
        const std::string owner = end.substr(0, dot);
        return parts.count(owner) || offPage.count(owner);
    }

    std::set<std::string> parts;
    std::map<std::string, ScmCheckedOffPage> offPage;
    std::set<std::string> tieDots;
    std::map<std::string, std::vector<ScmCheckedWire>> signals;
    std::vector<std::vector<std::string>> netNames;
    std::vector<std::string> problems;

private:
    const std::string& Line(std::size_t i) const {
        static const std::string kNone;
        // A jump by counts can pass the end of the text; the reader then sees an empty line.
        return i < m_lines.size() ? m_lines[i] : kNone;
    }

    template <class F>
    std::size_t ReadList(std::size_t i, F&& each) {
        // Empty lines are left out, so the callback gets at least one field and f[0] exists.
        for (; i < m_lines.size() && !(Line(i).size() > 0 && Line(i)[0] == '*'); ++i)
            if (!Line(i).empty()) each(Fields(Line(i)));
        return i;
    }

    std::size_t ReadParts(std::size_t i) {
        while (i < m_lines.size() && !Line(i).empty() && Line(i)[0] != '*') {
            const std::vector<std::string> f = Fields(Line(i));
            // Two blanks in a row make the third field empty: "R1-A R  0 0 0.0 0 2 0 0 0 14" has 2
            // pads in f[7] and 0 attributes in f[10].
            if (f.size() == 12 && f[2].empty()) {
                parts.insert(f[0]);
                const int attributes = std::stoi(f[10]), pads = std::stoi(f[7]);
                // Head, four label lines, attributes, then the pin labels five to a line: 2 pads
                // take one line, 6 take two, and 0 still take one, which is empty.
                i += 1 + 4 + static_cast<std::size_t>(attributes) + static_cast<std::size_t>(pads / 5 + 1);
            } else if (f.size() == 11) {
                parts.insert(f[0]);
                const int ports = std::stoi(f[6]);
                i += 1 + 4 + static_cast<std::size_t>(ports / 5 + 1);
                if (!Line(i).empty()) problems.push_back("no empty line after block " + f[0]);
                ++i;
            } else {
                problems.push_back("not a part item: " + Line(i));
                ++i;
            }
        }
        return i;
    }

    std::size_t ReadSignals(std::size_t i) {
        std::string net;
        // *SIGNAL* lines begin with a star too but stay within the section; another starred line
        // ends it.
        while (i < m_lines.size() && !(Line(i).size() > 0 && Line(i)[0] == '*' && Line(i).rfind("*SIGNAL*", 0) != 0)) {
            const std::vector<std::string> f = Fields(Line(i));
            if (f.empty()) {
                ++i;
            } else if (f[0] == "*SIGNAL*") {
                net = f.size() > 1 ? f[1] : std::string();
                // Makes the entry even when no wire follows, so a signal without wires is still
                // counted.
                signals[net];
                ++i;
            } else if (f.size() == 4) {
                ScmCheckedWire w{f[0], f[1], std::stoi(f[2]), std::stoi(f[3])};
                signals[net].push_back(w);
                // The vertex lines are skipped unread, so "508000 254000 CW" is not taken for a
                // wire.
                i += 1 + static_cast<std::size_t>(w.vertices);
            } else {
                problems.push_back("not a wire: " + Line(i));
                ++i;
            }
        }
        return i;
    }

    std::vector<std::string> m_lines;
};
