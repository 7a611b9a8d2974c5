#pragma once

#include <string>
#include <string_view>

namespace marrowick::designfile {

// Name comparisons of the library records that ignore the case of ASCII
// letters; other bytes compare as they are.
struct CaseInsensitive {
    static bool equals(std::string_view a, std::string_view b);
    // Negative, zero or positive, like std::string_view::compare.
    static int compare(std::string_view a, std::string_view b);
    // The name with its ASCII letters in lower case: equal for names that
    // equals() takes as equal, so that it can key an index.
    static std::string fold(std::string_view name);
};

} // namespace marrowick::designfile
