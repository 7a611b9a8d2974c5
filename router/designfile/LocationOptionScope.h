#pragma once

namespace marrowick::designfile {

class TokenSource;

// The placement options.
class LocationOptionScope {
public:
    // The placement flag entry after its keyword: true when its value is the
    // flag value keyword; false (after a message) when the value is not
    // followed by the closing bracket.
    static bool readFlag(TokenSource& tokens);
};

} // namespace marrowick::designfile
