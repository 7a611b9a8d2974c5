#pragma once

namespace marrowick::board {
class CopperArea;
}

namespace marrowick::designfile {

class Keyword;
class ReadContext;
struct WriteContext;

// One copper plane: a net name and an area.
class PlaneScope {
public:
    // After the keyword; false (after a message) when the net name is
    // missing. The plane record is kept when its area reads.
    static bool readScope(const Keyword& keyword, ReadContext& context);
    // An area with exactly one net; others are reported and left out.
    static void write(const board::CopperArea& area, WriteContext& context);
};

} // namespace marrowick::designfile
