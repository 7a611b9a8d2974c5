#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::board {

// A name and a number, as the design file's format options give them.
struct NameNumberPair {
    std::string name;
    int number = 0;

    friend bool operator==(const NameNumberPair&, const NameNumberPair&) = default;
};

// The format options of the design file, kept by the board so that the
// writers can give them back: the design reader decides what they mean.
struct DesignSourceInfo {
    std::string sourceText;                              // the quote character
    std::vector<std::array<std::string, 2>> sourceRef;   // the name pairs
    std::optional<std::string> sourceName;               // the program that wrote the file
    std::optional<std::string> sourceNumber;             // its version
    std::optional<NameNumberPair> sourceExtra;           // the name-and-number record
    bool sourceFlag = false;                             // rule set files next to the design may be read

    friend bool operator==(const DesignSourceInfo&, const DesignSourceInfo&) = default;
};

} // namespace marrowick::board
