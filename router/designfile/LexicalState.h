#pragma once

#include <cstdint>

namespace marrowick::designfile {

// What the design scanner takes the next token to be. The values are fixed:
// readers of other files and the action log store and pass them as numbers.
enum class LexicalState : std::int8_t {
    NORMAL = 0,              // keywords, brackets, numbers, names, quoted strings
    QUOTED_A = 2,            // inside a string quoted with QUOTE_A
    QUOTED_B = 4,            // inside a string quoted with QUOTE_B
    NAME_NEXT = 6,           // one name or one bracket, then NORMAL
    LAYER_NEXT = 8,          // one layer name, layer keyword or bracket, then NORMAL
    PIN_COMPONENT_NEXT = 10, // component part of a pin reference, up to PIN_SEPARATOR
    PIN_SEPARATOR_NEXT = 12, // the pin separator itself
    QUOTE_CHAR_NEXT = 14,    // one raw word (the quote character), then NORMAL
};

// The two quote characters of the format and the separator of a pin
// reference such as C1-2 or "TA-101"-1.
inline constexpr char QUOTE_A = '"';
inline constexpr char QUOTE_B = '\'';
inline constexpr char PIN_SEPARATOR = '-';

} // namespace marrowick::designfile
