#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marrowick::designfile {

// The text of a number as the design file writers write it: the same in every
// locale (the user interface may run in German), with no allocation.
class NumberText {
public:
    // The shortest decimal text that reads back as the same double; whole
    // numbers keep a fractional part ("5.0"). Infinities and NaN, which no
    // reader takes as a number, are written as 0.0 with a warning line.
    static NumberText real(double value);
    // The shortest decimal text that reads back as the same float.
    static NumberText singlePrecision(float value);
    static NumberText integer(std::int64_t value);

    std::string_view view() const { return {chars_.data(), size_}; }
    void appendTo(std::string& out) const { out.append(chars_.data(), size_); }

private:
    NumberText() = default;
    void keepFraction();

    std::array<char, 40> chars_{};
    std::size_t size_ = 0;
};

} // namespace marrowick::designfile
