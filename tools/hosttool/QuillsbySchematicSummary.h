#pragma once

#include <nlohmann/json.hpp>

class CDesign;

namespace marrowick::hosttool {

// What `import open --json` adds for a schematic design: its pages, the
// sub-part instances of each component, the parts' gates and pins, the
// nets with their component pins, buses, document symbols, bitmaps and the
// design's colours.
// Replaces the board-only entries of the summary that a schematic lacks.
void AddSchematicSummary(nlohmann::ordered_json& summary, const CDesign& design);

} // namespace marrowick::hosttool
