#pragma once

#include "platform/corlow/CHostJsonDocument.h"

#include <string>

class CScmSheetDesign;

// A schematic sheet in the JSON host form (see README.md, "Schematic
// designs"): its styles, symbols, part types, components with their symbol
// instances, nets, junctions, buses with their terminals, wires, net
// labels, blocks, block ports, drawn lines and texts, read into a
// CScmSheetDesign. Wire ends and net labels name the node they are on
// ("U1.3", "junction:0", "terminal:0/1", "block:B1.2", "port:IN").
class ScmDesignForm {
public:
    // False with "file:line: message"; the design then holds what was read
    // before the fault.
    static bool Read(const CHostJsonDocument& document, CScmSheetDesign& design, std::string& error);
    static bool ReadFile(const std::string& path, CScmSheetDesign& design, std::string& error);
};
