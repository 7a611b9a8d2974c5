/*
 * Walks a record line field by field and turns the value texts into numbers, flags, lengths and
 * angles. The caller holds one position in the line: NextKey moves it past a key, Value reads from
 * there to the next bar, and StepBack returns it to a bar so that a key can be read again. NextKey
 * marks the end with -1, which Value and StepBack turn back into a position within the line or at
 * its end. The typed readers keep no state, and lengths and rotations both go through ToReal.
 */
#include "protelimport/pcbascii/PcbFields.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace PcbFields {

bool NextKey(std::string_view line, int& pos, std::string_view& key) {
    const int length = static_cast<int>(line.size());
    if (pos < 0 || pos >= length) {
        pos = -1;
        return false;
    }
    // Value has already passed the bar, but a fresh line, StepBack or a key without "=" leaves pos
    // on one.
    if (line[static_cast<std::size_t>(pos)] == '|') ++pos;
    const std::size_t end = line.find_first_of("=|", static_cast<std::size_t>(pos));
    if (end == std::string_view::npos) {
        pos = -1;
        return false;
    }
    key = line.substr(static_cast<std::size_t>(pos), end - static_cast<std::size_t>(pos));
    // A key that ends at "|" leaves pos on that bar, so Value then gives an empty text and moves
    // past it.
    pos = static_cast<int>(end) + (line[end] == '=' ? 1 : 0);
    return true;
}

std::string_view Value(std::string_view line, int& pos) {
    if (pos < 0 || pos >= static_cast<int>(line.size())) {
        pos = static_cast<int>(line.size());
        return {};
    }
    const std::size_t end = line.find('|', static_cast<std::size_t>(pos));
    const std::string_view value =
        line.substr(static_cast<std::size_t>(pos), end == std::string_view::npos ? std::string_view::npos
                                                                                 : end - static_cast<std::size_t>(pos));
    pos = end == std::string_view::npos ? static_cast<int>(line.size()) : static_cast<int>(end) + 1;
    return value;
}

void StepBack(std::string_view line, int& pos) {
    if (pos <= 0) {
        pos = 0;
        return;
    }
    // The search begins at pos - 1 to find a bar just passed: in "|A=1|B=2" the value of A leaves
    // pos at 5, and this sets it to 4, so B comes next again.
    const std::size_t bar = line.rfind('|', static_cast<std::size_t>(pos - 1));
    pos = bar == std::string_view::npos ? 0 : static_cast<int>(bar);
}

int ToInt(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    long long n = 0;
    // One above the largest int, so that -2147483648 can still be reached. Capping at each digit
    // keeps n from overflowing however long the digit run is.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
        n = std::min(kLimit, n * 10 + (value[i] - '0'));
    if (negative) n = -n;
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(n);
}

double ToReal(std::string_view value) {
    // atof needs a terminated string, which a view does not promise. Text beyond 63 characters is
    // cut off.
    char buffer[64];
    const std::size_t n = std::min(value.size(), sizeof buffer - 1);
    value.copy(buffer, n);
    buffer[n] = '\0';
    return std::atof(buffer);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool ToBool(std::string_view value, bool& result) {
    if (EqualNoCase(value, "TRUE")) result = true;
    else if (EqualNoCase(value, "FALSE")) result = false;
    else return false;
    return true;
}

namespace {

// Halves away from zero; false when the result leaves the int range.
bool RoundToInt(double value, int& result) {
    const double rounded = std::round(value);
    // Written as a negated "<=" so that NaN, for which each comparison is false, is refused too.
    if (!(std::fabs(rounded) <= std::numeric_limits<int>::max())) return false;
    result = static_cast<int>(rounded);
    return true;
}

} // namespace

bool ToLength(std::string_view value, int& result) {
    // Cutting at the first "m" splits "10mil" into 10 and "mil", giving 25400. "1.4um" leaves the
    // unit "m", which is refused.
    const std::size_t m = value.find_first_of("mM");
    // Without a unit, 10000 stands for 1 mil and gives 2540.
    if (m == std::string_view::npos) return RoundToInt(ToReal(value) * kUnitsPerMil / 10000.0, result);
    const double number = ToReal(value.substr(0, m));
    const std::string_view unit = value.substr(m);
    if (EqualNoCase(unit, "mm")) return RoundToInt(number * kUnitsPerMm, result);
    if (EqualNoCase(unit, "mil")) return RoundToInt(number * kUnitsPerMil, result);
    return false;
}

CAngle ToRotation(std::string_view value) {
    // fmod keeps the sign, so 450 becomes 90 but -90 stays -90 and is left to AngleNormalize.
    return CAngle::FromDegrees(std::fmod(ToReal(value), 360.0)).AngleNormalize();
}

} // namespace PcbFields
