/*
 * Formats numbers with std::to_chars into an array inside the object. The two floating point forms
 * replace a value that is not finite, format it and let keepFraction finish the text; integer
 * needs no such step.
 */
#include "router/designfile/NumberText.h"

#include "router/geometry/Diagnostics.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace marrowick::designfile {

// Text with a point or an exponent stays as it is: 5 becomes 5.0, while 0.5 and 1e+30 are kept. It
// needs two free characters, which the limit of 32 out of 40 leaves.
void NumberText::keepFraction() {
    std::string_view text(chars_.data(), size_);
    if (text.find_first_of(".e") != std::string_view::npos) return;
    chars_[size_++] = '.';
    chars_[size_++] = '0';
}

NumberText NumberText::real(double value) {
    NumberText text;
    if (!std::isfinite(value)) {
        geometry::Diagnostics::line("NumberText: a number that is not finite was written as 0.0");
        value = 0.0;
    }
    // Room is left for the appended fraction: the shortest form of a double
    // is at most 24 characters.
    auto result = std::to_chars(text.chars_.data(), text.chars_.data() + 32, value);
    text.size_ = static_cast<std::size_t>(result.ptr - text.chars_.data());
    text.keepFraction();
    return text;
}

NumberText NumberText::singlePrecision(float value) {
    NumberText text;
    if (!std::isfinite(value)) {
        geometry::Diagnostics::line("NumberText: a number that is not finite was written as 0.0");
        value = 0.0f;
    }
    // Formatted as a float, 0.1f gives 0.1; widened to double it would give 0.10000000149011612.
    auto result = std::to_chars(text.chars_.data(), text.chars_.data() + 32, value);
    text.size_ = static_cast<std::size_t>(result.ptr - text.chars_.data());
    text.keepFraction();
    return text;
}

NumberText NumberText::integer(std::int64_t value) {
    NumberText text;
    auto result = std::to_chars(text.chars_.data(), text.chars_.data() + text.chars_.size(), value);
    text.size_ = static_cast<std::size_t>(result.ptr - text.chars_.data());
    return text;
}

} // namespace marrowick::designfile
