/*
 * Converts between the decimal millimetres of library text and whole database units. Text goes
 * through ReadDecimal and then ToUnits, and FormatMm runs that same pair on its own output to
 * check that no unit is lost. Malformed text becomes 0, whereas values too large for an int raise
 * OutOfRange.
 */
#include "librarybasics/packages/PackageNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace package_numbers {

double ReadDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    // The sign is taken here because from_chars accepts no leading plus.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Only plain decimals: from_chars would also take "inf" and "nan".
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return 0.0;
    double value = 0.0;
    auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as 0, too large as infinity (which nothing takes).
        std::size_t e = text.find_first_of("eE", i);
        bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        return tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    if (result.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

int ToUnits(double millimetres) {
    double units = millimetres * kUnitsPerMm;
    double rounded = units >= 0 ? units + 0.5 : units - 0.5;
    // The test must precede the cast, since converting a double outside the int range is
    // undefined.
    if (!std::isfinite(rounded) || std::trunc(rounded) > std::numeric_limits<int>::max() ||
        std::trunc(rounded) < std::numeric_limits<int>::min())
        throw OutOfRange();
    return static_cast<int>(rounded);
}

int ToInt(double value) {
    if (!std::isfinite(value) || std::trunc(value) > std::numeric_limits<int>::max() ||
        std::trunc(value) < std::numeric_limits<int>::min())
        throw OutOfRange();
    return static_cast<int>(value);
}

CString FormatMm(int units) {
    double millimetres = units / kUnitsPerMm;
    char buffer[64];
    // 1234567 units are 12.34567 mm: six digits give 12.3457, which reads back as 1234570, so the
    // seven-digit text is returned.
    for (int precision = 6; precision <= 17; ++precision) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, millimetres, std::chars_format::general, precision);
        std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        if (ToUnits(ReadDecimal(text)) == units || precision == 17) return CString(text);
    }
    return CString();
}

} // namespace package_numbers
