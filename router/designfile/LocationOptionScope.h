#pragma once

namespace marrowick::designfile {

class Keyword;
class ReadContext;
class TokenSource;
struct WriteContext;

// The placement options.
class LocationOptionScope {
public:
    // After the keyword, up to the closing bracket: a placement flag entry
    // whose last value is the flag value asks for the board's placement
    // flag. False at the end of the input.
    static bool readScope(const Keyword& keyword, ReadContext& context);
    // The placement flag entry after its keyword: true when its value is the
    // flag value keyword; false (after a message) when the value is not
    // followed by the closing bracket.
    static bool readFlag(TokenSource& tokens);
    // The option scope with the flag entry, on a new line.
    static void write(bool flag, WriteContext& context);
};

} // namespace marrowick::designfile
