/*
 * Measures this angle and last as anticlockwise turns from first, so a range across zero needs no
 * special case.
 */
#include "platform/pellan/CAngle.h"

bool CAngle::IsBetween(const CAngle& first, const CAngle& last) const {
    const int fromFirst = Normalized(static_cast<long long>(m_value) - first.m_value);
    const int span = Normalized(static_cast<long long>(last.m_value) - first.m_value);
    return fromFirst <= span;
}
