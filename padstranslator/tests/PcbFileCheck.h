/*
 * Reads a written design file back into plain structs so that tests can compare counts, nets and
 * corners without matching exact text. The constructor goes through the lines once, remembering
 * the current section and the signal or decal that following lines belong to, and fills the public
 * lists signals and decals. Lines of other sections are skipped. Signal and Pins then answer
 * questions about the collected signals, while PourPieceMismatches makes its own pass over the
 * text and needs no object. Tokens, IsNumber and Unquote are the shared base for telling the kinds
 * of line apart.
 */
#pragma once

// An independent reading of a written PCB design file: the signals of
// *ROUTE* or *NET* as connections with their corner chains, and the decals
// of *PARTDECAL* with the records that follow their heads. Written from the
// file format, not from the writer.

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

struct CheckedCorner {
    long long x = 0, y = 0;
    int layer = 0;
    bool arc = false;
};

// The ends are kept as written, quotes included, and there are at least two of them. The kind is
// P, U or R, and the corners stand in file order.
struct CheckedConnection {
    std::vector<std::string> ends; // the tokens naming the two ends
    char kind = ' ';
    std::vector<CheckedCorner> corners;
};

// A signal read from *ROUTE* fills connections and loose, one read from *NET* fills pinList. The
// net name is stored without quotes.
struct CheckedSignal {
    std::string net;
    std::vector<CheckedConnection> connections;
    std::vector<std::string> pinList; // the *NET* form's pins
    std::vector<std::string> loose;   // lines of one via each
};

// The first four counts are what the head claims; the two record counts are what actually
// followed, so a test can compare terminals with terminalRecords and stacks with stackRecords.
struct CheckedDecal {
    std::string name;
    int pieces = 0, terminals = 0, stacks = 0, texts = 0;
    int terminalRecords = 0, stackRecords = 0;
};

class PcbFileCheck {
public:
    explicit PcbFileCheck(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::string section;
        CheckedSignal* signal = nullptr;
        CheckedDecal* decal = nullptr;
        for (const std::string& line : lines) {
            const std::vector<std::string> t = Tokens(line);
            // *SIG* also starts with a star but is a record inside a section, so it must not end
            // the section.
            if (!line.empty() && line[0] == '*' && line.rfind("*SIG*", 0) != 0) {
                section = t.empty() ? line : t[0];
                signal = nullptr;
                decal = nullptr;
                continue;
            }
            if (section == "*ROUTE*" || section == "*NET*") {
                if (t.empty()) continue;
                if (t[0] == "*SIG*") {
                    signals.push_back(CheckedSignal{t.size() > 1 ? Unquote(t[1]) : std::string(), {}, {}, {}});
                    // Taken anew after each push_back, because growing the list may move the
                    // earlier signals.
                    signal = &signals.back();
                } else if (signal && section == "*NET*") {
                    // In *NET* each line below a signal holds only pins, so this case has to come
                    // before the tests for corners and connections.
                    signal->pinList.insert(signal->pinList.end(), t.begin(), t.end());
                } else if (signal && IsNumber(t[0])) {
                    if (signal->connections.empty()) continue;
                    // For example "100 200 1 CCW" gives x 100, y 200, layer 1 and an arc. Corners
                    // belong to the connection read last.
                    CheckedCorner c{std::stoll(t[0]), std::stoll(t[1]), std::stoi(t[2]), false};
                    c.arc = t.back() == "CW" || t.back() == "CCW";
                    signal->connections.back().corners.push_back(c);
                } else if (signal && t.size() >= 5 && t[t.size() - 1] == "0" && t[t.size() - 2] == "0" &&
                           t[t.size() - 3].size() == 1 && std::string("PUR").find(t[t.size() - 3]) != std::string::npos) {
                    // A connection ends in its kind and two zeros: "U1.1 U2.3 P 0 0" gives kind P
                    // and the ends U1.1 and U2.3.
                    CheckedConnection c;
                    c.kind = t[t.size() - 3][0];
                    c.ends.assign(t.begin(), t.end() - 3);
                    signal->connections.push_back(c);
                } else if (signal) {
                    signal->loose.push_back(line);
                }
            } else if (section == "*PARTDECAL*") {
                if (t.empty()) {
                    // A blank line closes the decal, so the next line of eleven or more tokens is
                    // taken as a new head.
                    decal = nullptr;
                    continue;
                }
                if (!decal && t.size() >= 11) {
                    // Tokens 7 to 10, counted from 0, are the pieces, terminals, stacks and texts;
                    // the record counts start at 0.
                    decals.push_back(CheckedDecal{Unquote(t[0]), std::stoi(t[7]), std::stoi(t[8]), std::stoi(t[9]),
                                                  std::stoi(t[10]), 0, 0});
                    decal = &decals.back();
                } else if (decal && line[0] == 'T' && line.size() > 1 && (IsNumber(line.substr(1, 1)) || line[1] == '-')) {
                    // The digit or minus after the T keeps words such as TEXT from counting as
                    // terminals.
                    ++decal->terminalRecords;
                } else if (decal && t[0] == "PAD") {
                    ++decal->stackRecords;
                }
            }
        }
    }

    // The pin names ("U1.3") a signal names anywhere.
    static std::set<std::string> Pins(const CheckedSignal& s) {
        // A set, as a pin may end several connections. An end counts as a pin if it has a dot and
        // is no number: "U1.3" does, "1.5" does not.
        std::set<std::string> pins;
        for (const CheckedConnection& c : s.connections)
            for (const std::string& e : c.ends)
                if (e.find('.') != std::string::npos && !IsNumber(e)) pins.insert(Unquote(e));
        for (const std::string& p : s.pinList) pins.insert(Unquote(p));
        return pins;
    }

    const CheckedSignal* Signal(const std::string& net) const {
        for (const CheckedSignal& s : signals)
            if (s.net == net) return &s;
        // Null when no signal has that net; otherwise the pointer is into signals and lives no
        // longer than this object.
        return nullptr;
    }

    static std::vector<std::string> Tokens(const std::string& line) {
        std::vector<std::string> out;
        std::string cur;
        bool quoted = false;
        for (char ch : line) {
            // The quote stays in the token and only switches splitting off, so "my net" with its
            // quotes is one token. A carriage return separates like a space, which makes both
            // kinds of line ending read alike.
            if (ch == '"') quoted = !quoted;
            if ((ch == ' ' || ch == '\r') && !quoted) {
                if (!cur.empty()) out.push_back(cur);
                cur.clear();
            } else {
                cur += ch;
            }
        }
        if (!cur.empty()) out.push_back(cur);
        return out;
    }
    static bool IsNumber(const std::string& t) {
        if (t.empty()) return false;
        // A lone minus is no number, nor is anything with a plus sign or an exponent; dots are
        // accepted without counting them.
        std::size_t i = t[0] == '-' ? 1 : 0;
        if (i >= t.size()) return false;
        for (; i < t.size(); ++i)
            if ((t[i] < '0' || t[i] > '9') && t[i] != '.') return false;
        return true;
    }
    static std::string Unquote(const std::string& t) {
        return t.size() >= 2 && t.front() == '"' && t.back() == '"' ? t.substr(1, t.size() - 2) : t;
    }

    // The pour pieces whose head's point count (and arc count) is not the
    // number of point and arc lines that follow it, by their head lines.
    static std::vector<std::string> PourPieceMismatches(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::vector<std::string> bad;
        bool inPour = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::string> t = Tokens(lines[i]);
            if (!lines[i].empty() && lines[i][0] == '*') inPour = lines[i].rfind("*POUR*", 0) == 0;
            if (!inPour || t.size() < 5 || (t[0] != "POLY" && t[0] != "SEG" && t[0] != "CIRCLE")) continue;
            // "SEG 3 1 10 0" expects 3 + 1 = 4 lines, "CIRCLE 2 0 10 0" expects 2.
            const int expected = std::stoi(t[1]) + (t[0] == "CIRCLE" ? 0 : std::stoi(t[2]));
            int found = 0;
            // Counting stops at the first line that does not start with a number, which a blank
            // line or the next head does not.
            for (std::size_t j = i + 1; j < lines.size() && IsNumber(Tokens(lines[j]).empty() ? "" : Tokens(lines[j])[0]); ++j)
                ++found;
            if (found != expected) bad.push_back(lines[i]);
        }
        return bad;
    }

    std::vector<CheckedSignal> signals;
    std::vector<CheckedDecal> decals;
};
