#pragma once

#include "padstranslator/tests/ExportFixture.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/ScmDesignForm.h"
#include "platform/corlow/ScmSheetDesign.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Schematic sheets for the writer's tests: a sheet in the JSON host form
// made from a few keys over a base of styles, written into text whose
// sections the tests read.
namespace scmtest {

using Json = nlohmann::ordered_json;

inline constexpr int Ml(int mils) {
    return mils * 2540;
}

inline Json Point(int xMils, int yMils) {
    return Json::array({Ml(xMils), Ml(yMils)});
}

// An open outline through the points (mils).
inline Json Path(std::initializer_list<std::pair<int, int>> points, std::vector<int> sweeps = {}) {
    Json outline{{"points", Json::array()}, {"closed", false}};
    for (const auto& [x, y] : points) outline["points"].push_back(Point(x, y));
    if (!sweeps.empty()) outline["sweeps"] = sweeps;
    return outline;
}

// Styles every sheet of the tests has, and a two-pin symbol "R2" and a
// one-pin symbol "P1".
inline Json BaseSheet() {
    Json sheet = Json::parse(R"({
      "settings": {"units": "mil", "workingGrid": 127000, "screenGrid": 254000, "busEntrySize": 254000,
                   "textStyle": "Std", "nameStyle": "Std", "pinNameStyle": "Std", "pinNumberStyle": "Std",
                   "netNameStyle": "Std", "lineStyle": "Thin", "wireStyle": "Wire", "junctionStyle": "DOT"},
      "textStyles": [{"name": "Std", "height": 127000, "width": 25400}],
      "lineStyles": [{"name": "Thin", "width": 25400}],
      "wireStyles": [{"name": "Wire", "width": 25400}],
      "padStyles": [{"name": "PIN", "shape": 0, "size": 25400}, {"name": "DOT", "shape": 0, "size": 50800}],
      "symbols": [
        {"name": "R2", "pads": [{"number": 1, "position": [0, 0], "style": "PIN"},
                                {"number": 2, "position": [508000, 0], "style": "PIN"}]},
        {"name": "P1", "pads": [{"number": 1, "position": [0, 0], "style": "PIN"}]}]
    })");
    return sheet;
}

// The sheet with the keys given laid over the base (lists replace).
inline Json Sheet(const Json& keys) {
    Json sheet = BaseSheet();
    for (auto it = keys.begin(); it != keys.end(); ++it) sheet[it.key()] = it.value();
    return Json{{"schematicDesign", sheet}};
}

inline bool ReadSheet(const Json& document, CScmSheetDesign& design, std::string& error) {
    CHostJsonDocument parsed;
    if (!parsed.Parse(document.dump(1), "sheet.json", error)) return false;
    design.SetDocumentFileName("sheet.sch");
    return ScmDesignForm::Read(parsed, design, error);
}

// The file text (line ends as "\n") of the sheet written by a new export.
inline std::string WriteSheetText(CScmSheetDesign& design) {
    ExportOutput out(ExportScmDesign);
    out.Export().WriteSchematicBody(design);
    return out.Text();
}

inline std::string WriteSheetText(const Json& document) {
    CScmSheetDesign design;
    std::string error;
    EXPECT_TRUE(ReadSheet(document, design, error)) << error;
    return WriteSheetText(design);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines after the section head that starts with head, up to the next
// section head ("*SIGNAL*" lines belong to their section).
inline std::vector<std::string> Section(const std::string& text, const std::string& head) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : Lines(text)) {
        const bool isHead = line.size() > 1 && line[0] == '*' && line.rfind("*SIGNAL*", 0) != 0;
        if (isHead) {
            if (in) break;
            in = line.rfind(head, 0) == 0;
            continue;
        }
        if (in) out.push_back(line);
    }
    return out;
}

} // namespace scmtest
