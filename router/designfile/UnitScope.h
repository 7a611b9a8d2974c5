#pragma once

namespace marrowick::designfile {

class Keyword;
class ReadContext;

// The resolution entry: the file's length unit and the number of steps per
// unit. Numbers in the file are in that unit; one resolution step is
// 1/resolution of it.
class UnitScope {
public:
    // After the keyword: a unit name (mil, inch, mm or um, any case), an
    // integer and the closing bracket; false (after a message) otherwise.
    static bool readScope(const Keyword& keyword, ReadContext& context);
};

} // namespace marrowick::designfile
