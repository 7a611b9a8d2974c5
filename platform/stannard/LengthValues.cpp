#include "platform/stannard/LengthValues.h"

#include "platform/corlow/CDesign.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr double kUnitsPerMm = 100000.0;

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Millimetres per unit; 0 for an unknown unit.
double MmPerUnit(std::string_view unit) {
    std::string lower(unit);
    for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    if (lower == "mm") return 1.0;
    if (lower == "cm") return 10.0;
    if (lower == "um") return 0.001;
    if (lower == "in" || lower == "\"") return 25.4;
    if (lower == "mil" || lower == "th" || lower == "thou") return 0.0254;
    return 0.0;
}

} // namespace

bool ReadLengthValue(const CDesign* design, const CString& text, int& value) {
    std::string_view rest = Trimmed(std::string_view(text.str()));
    // from_chars takes no leading '+'; accept it as typed input may hold it.
    bool plus = !rest.empty() && rest.front() == '+';
    if (plus) rest.remove_prefix(1);
    double number = 0.0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number, std::chars_format::fixed);
    if (error != std::errc() || end == rest.data() || (plus && rest.front() == '-')) return false;
    std::string_view unit = Trimmed(std::string_view(end, rest.data() + rest.size() - end));
    double mmPerUnit = 1.0;
    if (!unit.empty()) {
        mmPerUnit = MmPerUnit(unit);
        if (mmPerUnit == 0.0) return false;
    } else if (design) {
        double designUnit = MmPerUnit(design->GetUnitName().str());
        if (designUnit != 0.0) mmPerUnit = designUnit;
    }
    double units = number * mmPerUnit * kUnitsPerMm;
    if (!std::isfinite(units)) return false;
    double rounded = units >= 0 ? std::trunc(units + 0.5) : std::trunc(units - 0.5);
    if (rounded > INT32_MAX || rounded < INT32_MIN) return false;
    value = static_cast<int>(rounded);
    return true;
}
