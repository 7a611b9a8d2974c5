#pragma once

namespace marrowick::geometry {
// The writers of the bracketed text and of quoted names (geometry kernel).
class ScopedTextWriter;
class IdentifierWriter;
} // namespace marrowick::geometry

namespace marrowick::board {
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::designfile {

// The state of one write of a design-format file. Numbers are written with
// NumberText, never through a stream, so that the text does not depend on the
// locale.
//
// Still to come with the writers, between writer and identifiers in this
// order: the routing-job settings to write (after board) and the board's file
// coordinate map (after writer).
struct WriteContext {
    const board::RouterBoard* board = nullptr;
    geometry::ScopedTextWriter* writer = nullptr;
    // Quotes names that hold a reserved text, with the design's quote
    // character.
    geometry::IdentifierWriter* identifiers = nullptr;
    // A flag the caller passes on to the scope writers.
    bool option = false;
};

} // namespace marrowick::designfile
