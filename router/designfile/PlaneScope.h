#pragma once

namespace marrowick::designfile {

class Keyword;
class ReadContext;

// One copper plane: a net name and an area.
class PlaneScope {
public:
    // After the keyword; false (after a message) when the net name is
    // missing. The plane record is kept when its area reads.
    static bool readScope(const Keyword& keyword, ReadContext& context);
};

} // namespace marrowick::designfile
