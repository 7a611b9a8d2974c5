#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace marrowick::geometry {

// The text form "(a, b, ...)" of coordinates.
inline std::string tupleText(std::initializer_list<std::string_view> parts) {
    std::string text(1, '(');
    bool first = true;
    for (std::string_view part : parts) {
        if (!first) text.append(", ");
        text.append(part);
        first = false;
    }
    text.push_back(')');
    return text;
}

} // namespace marrowick::geometry
