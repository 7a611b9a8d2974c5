#pragma once

#include <cstdint>

namespace marrowick::board {

// A display colour: red, green and blue from 0 to 255. Primitives take an
// optional colour; without one they draw nothing.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    constexpr Colour() = default;
    constexpr Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : red(red), green(green), blue(blue) {}

    friend constexpr bool operator==(Colour a, Colour b) = default;
};

} // namespace marrowick::board
