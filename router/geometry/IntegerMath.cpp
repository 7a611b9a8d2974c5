/*
 * Computes greatest common divisors by shifting and subtracting, and adds exact homogeneous points
 * over an equal or multiplied denominator.
 */
#include "router/geometry/IntegerMath.h"

#include <bit>

namespace marrowick::geometry {

std::uint32_t IntegerMath::gcd(std::uint32_t a, std::uint32_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    int za = std::countr_zero(a);
    int zb = std::countr_zero(b);
    int k = za < zb ? za : zb;
    a >>= za;
    b >>= zb;
    // Both values are odd here, so their difference is even and nonzero; gcd(12, 18) goes from 3
    // and 9 to 3, and 3 << 1 gives 6.
    while (a != b) {
        if (a > b) {
            a -= b;
            a >>= std::countr_zero(a);
        } else {
            b -= a;
            b >>= std::countr_zero(b);
        }
    }
    return a << k;
}

ExactTriple IntegerMath::addHomogeneous(const ExactTriple& p, const ExactTriple& q) {
    if (p[2] == q[2]) return {p[0] + q[0], p[1] + q[1], p[2]};
    return {p[0] * q[2] + q[0] * p[2], p[1] * q[2] + q[1] * p[2], p[2] * q[2]};
}

} // namespace marrowick::geometry
