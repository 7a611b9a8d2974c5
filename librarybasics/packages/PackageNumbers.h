#pragma once

#include "platform/mfc/CString.h"

#include <stdexcept>
#include <string_view>

// Numbers of package library files: millimetres in the file, database units
// (100000 per millimetre) in memory, read and written in the C locale
// whatever the process's locale.
namespace package_numbers {

inline constexpr double kUnitsPerMm = 100000.0;

// A value that does not fit where it goes (beyond 32 bits, not finite).
struct OutOfRange : std::runtime_error {
    OutOfRange() : std::runtime_error("number out of range") {}
};

// A decimal real as strtod reads it in the C locale (leading blanks, a sign,
// digits, a fraction, an exponent); text that is no number reads as 0.
// Hexadecimal and "inf"/"nan" spellings are not numbers here.
double ReadDecimal(std::string_view text);

// Millimetres to database units, rounded half away from zero; throws
// OutOfRange beyond 32 bits.
int ToUnits(double millimetres);
// A number truncated toward zero to an int; throws OutOfRange beyond it.
int ToInt(double value);

// The shortest decimal (as "%g" writes it, with more digits where six are
// not enough) that reads back to the same database units.
CString FormatMm(int units);

} // namespace package_numbers
