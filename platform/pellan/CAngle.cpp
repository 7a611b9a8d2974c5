/*
 * Reduces angle units to one turn and converts them from degrees or thousandths and to radians.
 */
#include "platform/pellan/CAngle.h"

#include <cmath>
#include <numbers>

int CAngle::Normalized(long long value) {
    long long v = value % kFullTurn;
    // The remainder keeps the sign of the value: -1 leaves -1, which becomes 35999999.
    if (v < 0) v += kFullTurn;
    return static_cast<int>(v);
}

CAngle& CAngle::AngleNormalize() {
    m_value = Normalized(m_value);
    return *this;
}

CAngle CAngle::FromDegrees(double degrees) {
    return CAngle(static_cast<int>(std::lround(degrees * 100000.0)));
}

CAngle CAngle::ThouDegrees(long thousandths) {
    return CAngle(static_cast<int>(thousandths * 100));
}

double CAngle::Radians() const {
    return m_value * (std::numbers::pi / 18000000.0);
}
