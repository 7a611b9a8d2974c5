#pragma once

namespace marrowick::designfile {

class Keyword;
class ReadContext;

// The format options at the head of a design file: the quote character,
// the names of the writing program, name pairs, a name-and-number record
// and the flag that forbids reading a rule set file next to the design.
class FormatOptionsScope {
public:
    // After the keyword, up to the scope's closing bracket; false at the end
    // of the input or at a malformed quote character entry.
    static bool readScope(const Keyword& keyword, ReadContext& context);
};

} // namespace marrowick::designfile
