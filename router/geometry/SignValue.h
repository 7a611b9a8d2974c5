/*
 * Compile-time helpers that classify a number by its sign, flip a sign and list the possible
 * signs. Two comparisons decide, so whatever is neither above nor below zero counts as zero.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marrowick::geometry {

// The sign of a value.
enum class SignValue : std::uint8_t { POSITIVE, NEGATIVE, ZERO };

// 1, -1 or 0; NaN gives 0.
constexpr int signOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// POSITIVE, NEGATIVE or ZERO; NaN gives ZERO.
constexpr SignValue signValueOf(double v) {
    return v > 0 ? SignValue::POSITIVE : v < 0 ? SignValue::NEGATIVE : SignValue::ZERO;
}

// Compares in the argument's own type, without a detour through double.
template <typename Int>
constexpr SignValue signValueOfSign(Int v) {
    return v > 0 ? SignValue::POSITIVE : v < 0 ? SignValue::NEGATIVE : SignValue::ZERO;
}

constexpr SignValue negate(SignValue s) {
    return s == SignValue::POSITIVE ? SignValue::NEGATIVE
           : s == SignValue::NEGATIVE ? SignValue::POSITIVE : SignValue::ZERO;
}

// POSITIVE is 0, NEGATIVE 1 and ZERO 2, the order of signValueValues, so an ordinal can index that
// array.
constexpr int ordinal(SignValue s) { return static_cast<int>(s); }
constexpr std::array<SignValue, 3> signValueValues() {
    return {SignValue::POSITIVE, SignValue::NEGATIVE, SignValue::ZERO};
}
std::string_view toString(SignValue s);

} // namespace marrowick::geometry
