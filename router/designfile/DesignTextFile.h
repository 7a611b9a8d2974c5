#pragma once

#include "router/designfile/TokenSource.h"

#include <optional>
#include <string>
#include <vector>

namespace marrowick::designfile {

// The design text file. Here: the readers of one-value entries that every
// scope reader uses. Each is called after the entry's keyword and consumes
// the entry's closing bracket; on a value that does not fit it prints a
// message naming the file and line, yields a neutral value and skips to the
// end of the entry, so that the reading goes on with the next entry.
class DesignTextFile {
public:
    // An integer or a real, as a double; 0 on a mismatch.
    static double readNumber(TokenSource& tokens);
    // An integer (a real is refused); 0 on a mismatch.
    static int readInteger(TokenSource& tokens);
    // The on keyword gives true, off false, anything else false with a
    // message. Further values of the entry are ignored.
    static bool readOnOff(TokenSource& tokens);
    // Names up to the closing bracket, each read as a name whatever it
    // spells; none when something else stands in the list.
    static std::optional<std::vector<std::string>> readNameList(TokenSource& tokens);
    // One name; none when the value is no name. A missing closing bracket is
    // reported and the name still returned.
    static std::optional<std::string> readName(TokenSource& tokens);
};

} // namespace marrowick::designfile
