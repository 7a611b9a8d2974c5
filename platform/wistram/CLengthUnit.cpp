/*
 * Turns a typed length into database units. The text is trimmed, its decimal separator made a
 * point and the number read off the front; what is left is looked up as a unit name. The unit
 * found and the default unit go through the same table of millimetres per unit.
 */
#include "platform/wistram/CLengthUnit.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

constexpr double kUnitsPerMm = 100000.0;

std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// 0.0 marks a code without a unit, including the -1 of UnitOfName; ReadLengthValue refuses the
// text on it.
double MmPerUnitCode(int code) {
    switch (code) {
    case CLengthUnit::kDatabase: return 1.0 / kUnitsPerMm;
    case CLengthUnit::kThou: return 0.0254;
    case CLengthUnit::kInch: return 25.4;
    case CLengthUnit::kCentimetre: return 10.0;
    case CLengthUnit::kMicrometre: return 0.001;
    case CLengthUnit::kMillimetre: return 1.0;
    default: return 0.0;
    }
}

} // namespace

bool CLengthUnit::ReadLengthValue(const CString& text, double& value, int defaultUnit, char decimalPoint) {
    std::string number(TrimBlanks(std::string_view(text.str())));
    // from_chars reads a point only and takes no leading '+'.
    for (char& ch : number)
        if (ch == decimalPoint) ch = '.';
        else if (ch == '.' && decimalPoint != '.') return false;
    std::string_view rest(number);
    const bool plus = !rest.empty() && rest.front() == '+';
    if (plus) rest.remove_prefix(1);
    // from_chars would accept the minus left after the plus, so "+-5" has to be refused here.
    if (plus && !rest.empty() && rest.front() == '-') return false;
    double read = 0.0;
    // The fixed format takes no exponent: "1e3" is read as 1 with the unit "e3", which is unknown,
    // so the text is refused.
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), read, std::chars_format::fixed);
    if (error != std::errc() || end == rest.data()) return false;
    const std::string_view unit = TrimBlanks(std::string_view(end, rest.data() + rest.size() - end));
    const double mmPerUnit = MmPerUnitCode(unit.empty() ? defaultUnit : UnitOfName(CString(std::string(unit).c_str())));
    if (mmPerUnit == 0.0) return false;
    // "10 mil" gives 10 * 0.0254 * 100000 = 25400.
    const double units = read * mmPerUnit * kUnitsPerMm;
    // from_chars also reads "inf" and "nan", and a huge number can overflow in the product;
    // neither may reach value.
    if (!std::isfinite(units)) return false;
    value = units;
    return true;
}

int CLengthUnit::UnitOfName(const CString& name) {
    std::string lower(name.str());
    for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    if (lower == "mm") return kMillimetre;
    if (lower == "cm") return kCentimetre;
    if (lower == "um") return kMicrometre;
    if (lower == "in" || lower == "\"") return kInch;
    if (lower == "mil" || lower == "th" || lower == "thou") return kThou;
    return -1;
}
