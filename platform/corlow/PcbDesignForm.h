#pragma once

#include "platform/corlow/CHostJsonDocument.h"

#include <string>

class CDesign;

// A board design in the JSON host form (see README.md, "PCB designs"): its
// copper layers in stack order, net classes, nets, pads, vias, tracks,
// zones and differential pairs, read into the design's board items
// (CDesign::PcbItems) and written back from them.
//
// Reading builds pad styles (one per distinct pad geometry and drill),
// places every pad's and via's outline, joins each track end to a pad or via
// of its net there (at its centre or within its outline), else to a
// junction made for it, and turns each net class's clearance into a spacing
// rule for its nets.
class PcbDesignForm {
public:
    using Json = CHostJsonDocument::Json;

    // Into a design without board items yet; false with "file:line: message"
    // (the design then holds what was read before the fault).
    static bool Read(const CHostJsonDocument& document, CDesign& design, std::string& error);
    static bool ReadFile(const std::string& path, CDesign& design, std::string& error);

    static Json Write(CDesign& design);
    // Through a temporary file renamed onto the target; false with
    // "file: reason".
    static bool WriteFile(const std::string& path, CDesign& design, std::string& error);

private:
    // The keys beside the copper, each only when the board has something
    // to write under it (PcbDesignForm_board.cpp).
    static Json WriteBoardKeys(CDesign& design);
};
