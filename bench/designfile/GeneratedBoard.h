#pragma once

#include <string>

namespace marrowick::bench {

// A board as real writers write it, of the given number of components:
// parser and resolution, a structure of three layers with one keepout and
// one plane per ten components, placements with reals, package outlines,
// pins, the padstacks the pins and vias use, net lists with quoted names
// and pin references, and above all routed wires (ten segments per component) and vias (about 2 kB per
// component). The same text for the same
// size on every machine.
std::string generateBoard(int components);

} // namespace marrowick::bench
