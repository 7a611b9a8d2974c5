#pragma once

#include "platform/corlow/CHostJsonDocument.h"

#include <string>

class CDesign;

// The keys of a PCB design in the JSON host form that its 3D model reads
// (see README.md, "The board as a solid"): the layer stack with its
// thicknesses, the boards, the areas that cut them, mounting holes, the
// coordinate origin and the design parameters' flag word. Read after the
// rest of the design (they name its layers and components) and written
// back only when the design has something under them.
class PcbSolidForm {
public:
    using Json = CHostJsonDocument::Json;


    // False with "file:line: message".
    static bool Read(const CHostJsonDocument& document, CDesign& design, std::string& error);
    static void Write(CDesign& design, Json& root);
};
