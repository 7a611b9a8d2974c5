/*
 * Writes database coordinates as text in the design's unit, measured from its coordinate origin;
 * both axes share one formatter.
 */
#include "platform/corlow/CDesign.h"

#include <cstdio>

namespace {

// Database units per unit of the names the designs use.
double UnitsPer(const CString& unit) {
    const std::string u = unit.str();
    if (u == "um") return 100.0;
    if (u == "cm") return 1000000.0;
    if (u == "in") return 2540000.0;
    if (u == "mil" || u == "th" || u == "thou") return 2540.0;
    // Any other name, the empty one included, gets a tenth of the cm figure, so it reads as
    // millimetres.
    return 100000.0;
}

CString CoordinateText(const CDesign& design, long long value, bool withUnits) {
    const CString& unit = design.GetUnitName();
    const int precision = design.GetUnitPrecision() < 0 ? 0 : design.GetUnitPrecision();
    char text[64];
    // 254000 in mil at precision 1 gives 100.0.
    std::snprintf(text, sizeof(text), "%.*f", precision, static_cast<double>(value) / UnitsPer(unit));
    CString result(text);
    // A small negative value can print as "-0.00"; text of nothing but '-', '0' and '.' loses its
    // sign.
    if (result.str().find_first_not_of("-0.") == std::string::npos) result = CString(text[0] == '-' ? text + 1 : text);
    if (withUnits) result += unit;
    return result;
}

} // namespace

CString CDesign::DsuXToString(int x, bool withUnits) const {
    // Widened first, so that the subtraction cannot overflow int.
    return CoordinateText(*this, static_cast<long long>(x) - m_coordinateOrigin.x, withUnits);
}

CString CDesign::DsuYToString(int y, bool withUnits) const {
    return CoordinateText(*this, static_cast<long long>(y) - m_coordinateOrigin.y, withUnits);
}
