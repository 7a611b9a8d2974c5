#pragma once

#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/records/FileCoordinateMap.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace marrowick::geometry {
class IdentifierWriter;
class ScopedTextWriter;
} // namespace marrowick::geometry

namespace marrowick::board {
class Component;
class ComponentPin;
class CopperArea;
class PathTrace;
class RouterBoard;
class Via;
} // namespace marrowick::board

namespace marrowick::designfile {

class Package;
class Padstack;

// The routing result file: what the router placed, exchanged and routed, in
// the session form that the calling PCB program imports. Coordinates and
// widths are whole numbers of resolution steps of the design's unit.
class RoutingResultWriter {
public:
    // The suffix of a design file name that the result name replaces, and
    // the suffix of the result file.
    static constexpr std::string_view DESIGN_SUFFIX = ".dsn";
    static constexpr std::string_view RESULT_SUFFIX = ".ses";

    // Writes the file for the design file name. False, with nothing
    // written, without a stream; false when writing failed.
    static bool write(const board::RouterBoard& board, std::ostream* output, std::string_view designFileName);
    // The design file name with every DESIGN_SUFFIX replaced by RESULT_SUFFIX.
    static std::string resultName(std::string_view designFileName);
    // Board units to result units: scale S / R, where S is board units per
    // design unit and R the design's resolution.
    static FileCoordinateMap resultMap(const board::RouterBoard& board);

    struct Output {
        const board::RouterBoard& board;
        const geometry::IdentifierWriter& identifiers;
        geometry::ScopedTextWriter& writer;
        FileCoordinateMap map;
        FileLayerStructure fileLayers;
    };

    static void writeFile(const Output& out, std::string_view resultName, std::string_view designFileName);
    static void writePlacement(const Output& out);
    static void writePlacedComponent(const Output& out, const board::Component& component);
    static void writePinSwaps(const Output& out);
    static void writeRoutes(const Output& out);
    static void writeLibraryAdditions(const Output& out);
    static void writePadstack(const Output& out, const Padstack& padstack);
    static void writeNetwork(const Output& out);
    static void writeNet(const Output& out, int netNumber);
    static void writeWire(const Output& out, const board::PathTrace& trace);
    static void writeVia(const Output& out, const board::Via& via);
    static void writeArea(const Output& out, const board::CopperArea& area);

private:
    static void writeResolution(const Output& out);
    static void writeFormatOptions(const Output& out);
    static void writePinReference(const Output& out, const board::ComponentPin& pin);
    static void writeLockLevel(const Output& out, int lockOrdinal);
};

} // namespace marrowick::designfile
