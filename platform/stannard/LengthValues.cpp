#include "platform/stannard/LengthValues.h"

#include "platform/corlow/CDesign.h"
#include "platform/wistram/CLengthUnit.h"

#include <cmath>
#include <cstdint>

bool ReadLengthValue(const CDesign* design, const CString& text, int& value) {
    // Without a unit of its own the number is in the design's unit, or in
    // millimetres without a design or for a unit name not listed.
    int unit = CLengthUnit::kMillimetre;
    if (design) {
        const int named = CLengthUnit::UnitOfName(design->GetUnitName());
        if (named >= 0) unit = named;
    }
    double units = 0.0;
    if (!CLengthUnit::ReadLengthValue(text, units, unit, '.')) return false;
    const double rounded = units >= 0 ? std::trunc(units + 0.5) : std::trunc(units - 0.5);
    if (rounded > INT32_MAX || rounded < INT32_MIN) return false;
    value = static_cast<int>(rounded);
    return true;
}
