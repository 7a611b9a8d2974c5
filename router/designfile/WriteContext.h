#pragma once

#include "router/designfile/records/FileCoordinateMap.h"

#include <string>
#include <vector>

namespace marrowick::geometry {
// The writers of the bracketed text and of quoted names (geometry kernel).
class ScopedTextWriter;
class IdentifierWriter;
} // namespace marrowick::geometry

namespace marrowick::board {
class RouterBoard;
class RoutingJobSettings;
class RuleBook;
class LayerStructure;
} // namespace marrowick::board

namespace marrowick::designfile {

// The state of one write of a design-format file. Numbers are written with
// NumberText, never through a stream, so that the text does not depend on the
// locale.
struct WriteContext {
    const board::RouterBoard* board = nullptr;
    // The routing-job settings to write.
    const board::RoutingJobSettings* routerSettings = nullptr;
    geometry::ScopedTextWriter* writer = nullptr;
    // The board's map from board units back to file units.
    FileCoordinateMap coordinateMap;
    // Quotes names that hold a reserved text, with the design's quote
    // character.
    geometry::IdentifierWriter* identifiers = nullptr;
    // A flag the caller passes on to the scope writers.
    bool option = false;
    // The board's rule book and layers. The design writer takes them from the
    // board; the rule and layer writers read them here.
    const board::RuleBook* rules = nullptr;
    const board::LayerStructure* layers = nullptr;

    // The texts that make the design writer quote a name, so that the
    // scanner reads it back as the same single name: the brackets, both quote
    // characters, the pin separator and the three line ends of UTF-8 that
    // the scanner takes as blanks. Blanks and control characters are quoted
    // by the identifier writer anyway.
    static std::vector<std::string> reservedStrings();
};

} // namespace marrowick::designfile
