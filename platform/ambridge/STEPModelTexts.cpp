/*
 * Reads the offset and rotation texts of a STEP model strictly: exactly three non-empty values,
 * split at commas. Both readers set their results to zero first, parse into a local array and copy
 * it out only when all three values are good, so a bad third value never leaves the first two
 * behind.
 */
#include "platform/ambridge/STEPModelTexts.h"

#include "platform/corlow/CDesign.h"
#include "platform/wistram/CLengthUnit.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The text split at its commas, each part without its blanks; false unless
// there are exactly three parts and none is empty.
bool SplitThree(const CString& text, std::vector<std::string>& parts) {
    parts.clear();
    std::string current;
    const std::string all = text.str();
    // Runs one step past the end, so the last part is closed by the same branch as the others. "1,
    // 2 mm,3" gives "1", "2 mm" and "3", while "1,2," gives an empty third part and fails.
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all[i] == ',') {
            const std::size_t first = current.find_first_not_of(" \t");
            const std::size_t last = current.find_last_not_of(" \t");
            parts.push_back(first == std::string::npos ? std::string() : current.substr(first, last - first + 1));
            current.clear();
            continue;
        }
        current += all[i];
    }
    if (parts.size() != 3) return false;
    for (const std::string& part : parts)
        if (part.empty()) return false;
    return true;
}

long RoundToLong(double value) {
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const double rounded = value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
    if (rounded > LONG_MAX || rounded < LONG_MIN) return 0;
    return static_cast<long>(rounded);
}

int DesignUnit(const CDesign* design) {
    if (!design) return CLengthUnit::kMillimetre;
    const int unit = CLengthUnit::UnitOfName(design->GetUnitName());
    // A negative result means an unknown unit name; millimetres then stand in, as they do for a
    // null design.
    return unit < 0 ? CLengthUnit::kMillimetre : unit;
}

} // namespace

bool GetSTEPOffsets(const CDesign* design, const CString& text, long& x, long& y, long& z) {
    x = y = z = 0;
    std::vector<std::string> parts;
    if (!SplitThree(text, parts)) return false;
    const int unit = DesignUnit(design);
    double values[3] = {0, 0, 0};
    // The design's unit applies to a part that names none. Magnitudes above INT_MAX are refused,
    // even where long is wider.
    for (int i = 0; i < 3; ++i)
        if (!CLengthUnit::ReadLengthValue(CString(parts[i].c_str()), values[i], unit, '.') ||
            std::fabs(values[i]) > static_cast<double>(INT_MAX))
            return false;
    x = RoundToLong(values[0]);
    y = RoundToLong(values[1]);
    z = RoundToLong(values[2]);
    return true;
}

bool GetSTEPRotations(const CString& text, double& rx, double& ry, double& rz) {
    rx = ry = rz = 0;
    std::vector<std::string> parts;
    if (!SplitThree(text, parts)) return false;
    double values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const char* start = parts[i].c_str();
        char* end = nullptr;
        values[i] = std::strtod(start, &end);
        // Refuses a part without a number, one with text after it such as "90deg", and values like
        // "inf" or "nan".
        if (end == start || *end != '\0' || !std::isfinite(values[i])) return false;
    }
    rx = values[0];
    ry = values[1];
    rz = values[2];
    return true;
}
