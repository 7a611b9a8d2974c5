#pragma once

#include "platform/corlow/CPadShape.h"
#include "platform/corlow/CHostJsonDocument.h"

#include <string>

class CDesign;
class CPadStyle;
class CPcbItems;

// Footprint designs: a footprint (a PCB symbol) with what the 3D package
// bodies read of it: named pads at their drill positions with their styles,
// drawing on layers of layer classes, areas with property flags and
// attributes, and mounting holes (FootprintDesign.cpp).
//
// The JSON host form of a footprint design (see README.md):
//
//   {"footprintDesign": {"name": "DIP8", "symbolType": 0,
//     "layers": [{"name": "Silk Top", "class": "Silk"}],
//     "pads": [{"name": "1", "at": [x, y], "kind": 1, "size": [first, second],
//               "corner": 0, "rotation": 0, "offset": [dx, dy], "drill": 80000}],
//     "drawing": [{"layer": "Silk Top", "outline": outline}],
//     "areas": [{"flags": 131072, "layer": "Silk Top", "height": "3mm",
//                "baseHeight": "1mm", "attributes": {"Value": "x"},
//                "outline": outline}],
//     "holes": [{"at": [x, y], "drill": 300000}]}}
class FootprintDesign {
public:
    using Json = CHostJsonDocument::Json;

    // The pad style of the geometry and drill, one per distinct pair, kept
    // by the design's board items. Its size is the first size (a circle's,
    // square's, octagon's or ring's is its second, their only one).
    static CPadStyle* PadStyle(CPcbItems& items, const CPadShapeGeometry& geometry, int drill);

    // Reads the footprint into the design (a new symbol, with its layers and
    // layer classes); false with "file:line: message", the design holding
    // what was read before the fault.
    static bool Read(const CHostJsonDocument& document, CDesign& design, std::string& error);
    static bool ReadFile(const std::string& path, CDesign& design, std::string& error);
};
