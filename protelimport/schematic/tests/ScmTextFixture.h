#pragma once
// Runs the text schematic reader on a few lines written for a test, with
// builders for the library components, part instances and sheet records of
// the format.

#include "protelimport/schematic/CImportScm.h"
#include "protelimport/schematic/tests/ScmV5Fixture.h"

#include <string>
#include <vector>

inline const std::string kScmTextHeader = "Protel for Windows - Schematic Capture Ascii File Version 1.2 - 2.0";

// The reader with its inner steps open to the tests.
class ScmTextReader : public CImportScm {
public:
    using CImportScm::m_FontStyles;
};

class ScmTextRead : public ScmReadFixture<ScmTextReader> {
public:
    using Lines = std::vector<std::string>;

protected:
    ScmTextRead() { m_header = kScmTextHeader; }

    static void Append(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }
    static std::string Quote(const std::string& text) { return "'" + text + "'"; }

    // A pin record: visible, showing name and number, at (x, y) of the
    // given length and orientation; more fields through the flags.
    struct PinDraw {
        PinDraw(std::string n, std::string nm, int px, int py, int len = 10, int o = 0)
            : number(std::move(n)), name(std::move(nm)), x(px), y(py), length(len), orientation(o) {}
        std::string number;
        std::string name;
        int x = 0;
        int y = 0;
        int length = 10;
        int orientation = 0;
        int electrical = 0;
        bool hidden = false;
        bool dot = false;
        bool clock = false;
    };
    static std::string PinLine(const PinDraw& p) {
        return "Pin " + std::to_string(p.dot) + " " + std::to_string(p.clock) + " " + std::to_string(p.electrical) +
               " " + std::to_string(p.hidden) + " 1 1 " + std::to_string(p.length) + " " + std::to_string(p.x) + " " +
               std::to_string(p.y) + " " + std::to_string(p.orientation) + " 0 " + Quote(p.name) + " " +
               Quote(p.number);
    }
    // A sub-part drawing: its objects, then the normal, DeMorgan and IEEE
    // end markers (the variants empty unless given).
    struct SubPart {
        Lines normal;
        Lines deMorgan;
        Lines ieee;
    };
    struct ComponentDraw {
        ComponentDraw(std::string type, std::vector<SubPart> subs, std::string stem = "U?", std::string fp = "")
            : partType(std::move(type)), subParts(std::move(subs)), prefix(std::move(stem)), footprint(std::move(fp)) {}
        std::string partType;
        std::vector<SubPart> subParts;
        std::string prefix = "U?";
        std::string footprint;
        std::vector<std::string> aliases;
        std::string description = "a part";
    };
    static Lines ComponentLines(const ComponentDraw& c) {
        Lines lines = {"Component", std::to_string(c.subParts.size()), std::to_string(1 + c.aliases.size()), "x",
                       c.description, c.footprint, "", "", ""};
        for (int i = 0; i < 8; ++i) lines.push_back("0");
        lines.push_back(c.prefix);
        lines.push_back("0");
        lines.push_back(c.partType);
        for (const std::string& alias : c.aliases) lines.push_back(alias);
        lines.push_back("Part");
        lines.push_back("0 0");
        for (const SubPart& s : c.subParts) {
            Append(lines, s.normal);
            lines.push_back("EndNormalPart");
            Append(lines, s.deMorgan);
            lines.push_back("EndDeMorganPart");
            Append(lines, s.ieee);
            lines.push_back("EndIEEEPart");
        }
        return lines;
    }
    static Lines Library(const std::vector<ComponentDraw>& components) {
        Lines lines = {"Library", std::to_string(components.size())};
        for (const ComponentDraw& c : components) Append(lines, ComponentLines(c));
        return lines;
    }
    // A two-pin resistor drawing: pin 1 at (-20, 0) pointing left, pin 2 at
    // (20, 0) pointing right (pads at the far ends, 10 units out).
    static SubPart TwoPins() {
        SubPart s;
        s.normal = {"Rectangle -10 -5 10 5 0 0 0 0 0", PinLine({"1", "A", -10, 0, 10, 2}), PinLine({"2", "B", 10, 0, 10, 0})};
        return s;
    }
    static ComponentDraw Resistor(const std::string& type = "RES") {
        return ComponentDraw(type, {TwoPins()}, "R?", "AXIAL0.4");
    }
    // The three lines of a part instance.
    static Lines PartAt(const std::string& type, const std::string& name, int x, int y, int subPart = 1,
                        int libraryComponent = 0, const std::string& partTypeText = "",
                        const std::string& more = "0 0 0") {
        return {"Part " + std::to_string(x) + " " + std::to_string(y) + " " + more + " 0 " + std::to_string(subPart) +
                    " " + std::to_string(libraryComponent) + " 0 0 " + Quote(type) + " ''",
                "Designator " + std::to_string(x) + " " + std::to_string(y + 10) + " 0 0 1 0 0 " + Quote(name),
                "PartType " + std::to_string(x) + " " + std::to_string(y - 10) + " 0 0 1 0 0 " +
                    Quote(partTypeText.empty() ? type : partTypeText)};
    }
    static std::string WireLine(int x1, int y1, int x2, int y2) {
        return "Wire 0 0 0 2 " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
               std::to_string(y2);
    }
    static std::string NetLabelLine(const std::string& text, int x, int y) {
        return "NetLabel " + std::to_string(x) + " " + std::to_string(y) + " 0 0 1 0 " + Quote(text);
    }
    static std::string PortLine(const std::string& name, int x, int y) {
        return "Port 0 1 0 30 " + std::to_string(x) + " " + std::to_string(y) + " 0 0 0 0 " + Quote(name);
    }
    static std::string PowerLine(const std::string& net, int x, int y, int style = 0, int orientation = 0) {
        return "PowerObject " + std::to_string(style) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(orientation) + " 0 0 " + Quote(net);
    }
    // The Sheet section around the records.
    static Lines Sheet(const Lines& records) {
        Lines lines = {"Sheet", "0 0 0 0 0 0 16777215"};
        Append(lines, records);
        lines.push_back("EndSheet");
        return lines;
    }
    static Lines File(const Lines& library, const Lines& records) {
        Lines lines = library;
        Append(lines, Sheet(records));
        return lines;
    }
    // A sheet file of the format beside the one Read writes.
    void WriteTextSheet(const std::string& name, const Lines& lines) { WriteSheet(name, lines); }
    static CPoint At(int x, int y) { return CPoint(x * kScmUnit, y * kScmUnit); }
};
