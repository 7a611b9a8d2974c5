/*
 * Keeps integers of any size in one of two forms: inline in 128 bits while the magnitude is below
 * 2^127, otherwise as a heap number that the object owns through big_. A non-null big_ alone tells
 * which form holds. Slow arithmetic lifts both operands to cpp_int, computes there and returns
 * through fromCpp, which picks the form again, so a result that has shrunk comes back inline.
 * Division, gcd and the fraction comparison have their own 128-bit paths for inline operands.
 */
#include "router/geometry/BigInteger.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>
#include <stdexcept>

namespace marrowick::geometry {

namespace mp = boost::multiprecision;

struct BigInteger::Heap {
    mp::cpp_int value;
};

struct BigIntegerAccess {
    static mp::cpp_int toCpp(const BigInteger& v) {
        if (v.big_) return v.big_->value;
        unsigned __int128 magnitude = v.hi_ < 0 ? -static_cast<unsigned __int128>(v.inlineValue())
                                                : static_cast<unsigned __int128>(v.inlineValue());
        mp::cpp_int r = static_cast<std::uint64_t>(magnitude >> 64);
        r <<= 64;
        r += static_cast<std::uint64_t>(magnitude);
        if (v.hi_ < 0) r = -r;
        return r;
    }

    // The one canonical form: inline whenever the value fits.
    static BigInteger fromCpp(mp::cpp_int&& value) {
        // The top bit of zero is not defined, hence the 1 in its place. A top bit below 127 admits
        // magnitudes up to 2^127 - 1; 2^127 and -2^127 both go to the heap.
        if (mp::msb(value == 0 ? mp::cpp_int(1) : mp::abs(value)) < 127) {
            mp::cpp_int magnitude = mp::abs(value);
            auto lo = static_cast<std::uint64_t>(magnitude & std::numeric_limits<std::uint64_t>::max());
            auto hi = static_cast<std::uint64_t>(magnitude >> 64);
            __int128 v = static_cast<__int128>((static_cast<unsigned __int128>(hi) << 64) | lo);
            return BigInteger(value < 0 ? -v : v);
        }
        BigInteger r;
        r.big_ = new BigInteger::Heap{std::move(value)};
        return r;
    }

    static const mp::cpp_int& heap(const BigInteger& v) { return v.big_->value; }
};

BigInteger::BigInteger(const BigInteger& other) : lo_(other.lo_), hi_(other.hi_) {
    if (other.big_) big_ = new Heap(*other.big_);
}

BigInteger& BigInteger::operator=(const BigInteger& other) {
    if (this == &other) return *this;
    if (other.big_) {
        if (big_)
            big_->value = other.big_->value;
        else
            big_ = new Heap(*other.big_);
    } else if (big_) {
        // A call to release() only deletes; big_ must be cleared as well, or the value would still
        // read as a heap number through a dangling pointer.
        release();
        big_ = nullptr;
    }
    lo_ = other.lo_;
    hi_ = other.hi_;
    return *this;
}

BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
    if (this == &other) return *this;
    if (big_) release();
    lo_ = other.lo_;
    hi_ = other.hi_;
    big_ = other.big_;
    other.big_ = nullptr;
    return *this;
}

void BigInteger::release() noexcept { delete big_; }

BigInteger BigInteger::slowFromInt128(Int128) {
    // Only -2^127 reaches here: the inline range is kept symmetric so that
    // negate and abs never overflow.
    mp::cpp_int r = 1;
    r <<= 127;
    return BigIntegerAccess::fromCpp(-r);
}

// Accepts an optional minus and digits only: a plus sign, a blank, an empty text and a lone minus
// all throw. Leading zeros are fine, so "-042" gives -42.
BigInteger BigInteger::fromString(std::string_view decimal) {
    std::string_view digits = decimal;
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (digits.empty()) throw std::invalid_argument("not a decimal integer: '" + std::string(decimal) + "'");
    mp::cpp_int r = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("not a decimal integer: '" + std::string(decimal) + "'");
        r *= 10;
        r += c - '0';
    }
    if (negative) r = -r;
    return BigIntegerAccess::fromCpp(std::move(r));
}

BigInteger BigInteger::slowAdd(const BigInteger& a, const BigInteger& b) {
    return BigIntegerAccess::fromCpp(BigIntegerAccess::toCpp(a) + BigIntegerAccess::toCpp(b));
}

BigInteger BigInteger::slowSubtract(const BigInteger& a, const BigInteger& b) {
    return BigIntegerAccess::fromCpp(BigIntegerAccess::toCpp(a) - BigIntegerAccess::toCpp(b));
}

BigInteger BigInteger::slowMultiply(const BigInteger& a, const BigInteger& b) {
    return BigIntegerAccess::fromCpp(BigIntegerAccess::toCpp(a) * BigIntegerAccess::toCpp(b));
}

// Truncates toward zero in both forms: -7 / 2 is -3.
BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    if (b.isZero()) throw std::domain_error("division by zero");
    if (a.isInline() && b.isInline()) {
        // Inline values are symmetric around zero, so the quotient fits.
        return BigInteger(a.inlineValue() / b.inlineValue());
    }
    return BigIntegerAccess::fromCpp(BigIntegerAccess::toCpp(a) / BigIntegerAccess::toCpp(b));
}

// The remainder takes the sign of a, matching the truncated quotient: -7 % 2 is -1.
BigInteger operator%(const BigInteger& a, const BigInteger& b) {
    if (b.isZero()) throw std::domain_error("division by zero");
    if (a.isInline() && b.isInline()) return BigInteger(a.inlineValue() % b.inlineValue());
    return BigIntegerAccess::fromCpp(BigIntegerAccess::toCpp(a) % BigIntegerAccess::toCpp(b));
}

BigInteger BigInteger::gcd(const BigInteger& a, const BigInteger& b) {
    if (a.isInline() && b.isInline()) {
        unsigned __int128 x = a.signum() < 0 ? -static_cast<unsigned __int128>(a.inlineValue())
                                             : static_cast<unsigned __int128>(a.inlineValue());
        unsigned __int128 y = b.signum() < 0 ? -static_cast<unsigned __int128>(b.inlineValue())
                                             : static_cast<unsigned __int128>(b.inlineValue());
        // Euclid on magnitudes, so the result is not negative: -12 and 18 run through (12, 18),
        // (18, 12), (12, 6) and (6, 0) to 6. A zero operand yields the other's magnitude.
        while (y != 0) {
            unsigned __int128 t = x % y;
            x = y;
            y = t;
        }
        return BigInteger(static_cast<Int128>(x));
    }
    return BigIntegerAccess::fromCpp(mp::gcd(BigIntegerAccess::toCpp(a), BigIntegerAccess::toCpp(b)));
}

namespace {
using I = __int128;

// Needs b > 0. The built-in division truncates, so for a negative a with a remainder it is one too
// high: -7 / 2 gives -3, corrected to -4.
I floorDiv(I a, I b) {
    I q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Products of two such values stay below 2^124 in magnitude, well within 128 bits.
bool fitsHalf(I v) { return v > -(static_cast<I>(1) << 62) && v < (static_cast<I>(1) << 62); }
} // namespace

// Orders a/b against c/d. Both denominators must be positive, or the cross products would compare
// the wrong way round.
int BigInteger::compareFractions(const BigInteger& a, const BigInteger& b, const BigInteger& c, const BigInteger& d) {
    if (!(a.isInline() && b.isInline() && c.isInline() && d.isInline())) return (a * d).compare(c * b);
    I n1 = a.inlineValue(), d1 = b.inlineValue(), n2 = c.inlineValue(), d2 = d.inlineValue();
    if (fitsHalf(n1) && fitsHalf(d1) && fitsHalf(n2) && fitsHalf(d2)) {
        I l = n1 * d2, r = n2 * d1;
        return l < r ? -1 : l > r ? 1 : 0;
    }
    // Compare the integer parts, then the reciprocals of the remainders:
    // r1/d1 against r2/d2 orders like d2/r2 against d1/r1.
    for (;;) {
        // Floored quotients leave remainders from 0 to below the divisor. For 7/3 and 5/2 both
        // quotients are 2 and both remainders 1; the swapped reciprocals are 2/1 and 3/1, so the
        // answer is -1. New denominators are remainders, smaller than their divisors, so the loop
        // ends.
        const I q1 = floorDiv(n1, d1), q2 = floorDiv(n2, d2);
        if (q1 != q2) return q1 < q2 ? -1 : 1;
        const I r1 = n1 - q1 * d1, r2 = n2 - q2 * d2;
        if (r1 == 0 || r2 == 0) return r1 == r2 ? 0 : (r1 == 0 ? -1 : 1);
        n1 = d2;
        n2 = d1;
        d1 = r2;
        d2 = r1;
    }
}

// Reads big_ without a test, so it is for heap values alone, as are slowNegate and slowToInt32.
int BigInteger::slowSignum() const { return big_->value.sign(); }

int BigInteger::slowCompare(const BigInteger& other) const {
    int c = BigIntegerAccess::toCpp(*this).compare(BigIntegerAccess::toCpp(other));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

BigInteger BigInteger::slowNegate() const { return BigIntegerAccess::fromCpp(-mp::cpp_int(big_->value)); }

std::int32_t BigInteger::slowToInt32() const {
    mp::cpp_int magnitude = mp::abs(big_->value);
    // Keeps the low 32 bits in two's complement. The mask works on the magnitude, so the sign is
    // applied afterwards: -(2^127 + 5) gives -5.
    auto low = static_cast<std::uint32_t>(magnitude & 0xffffffffu);
    if (big_->value < 0) low = ~low + 1u;
    return static_cast<std::int32_t>(low);
}

double BigInteger::toDouble() const {
    // Take the top 64 bits of the magnitude and a sticky bit for the rest, then
    // let one 64-bit to double conversion do the rounding to nearest even.
    unsigned __int128 magnitude = 0;
    int shift = 0;
    bool sticky = false;
    bool negative = signum() < 0;
    if (!big_) {
        magnitude = negative ? -static_cast<unsigned __int128>(inlineValue()) : static_cast<unsigned __int128>(inlineValue());
    } else {
        mp::cpp_int m = mp::abs(big_->value);
        unsigned top = mp::msb(m);
        // Leaves 127 bits. For 2^200 + 1 the shift is 74, and the lowest set bit, 0, lies below
        // it, so sticky records the loss before the bits are dropped.
        shift = static_cast<int>(top) - 126;
        if (shift > 0) {
            sticky = mp::lsb(m) < static_cast<unsigned>(shift);
            m >>= shift;
        }
        auto lo = static_cast<std::uint64_t>(m & std::numeric_limits<std::uint64_t>::max());
        auto hi = static_cast<std::uint64_t>(m >> 64);
        magnitude = (static_cast<unsigned __int128>(hi) << 64) | lo;
    }
    int extra = 0;
    while ((magnitude >> 64) != 0) {
        sticky = sticky || (magnitude & 1) != 0;
        magnitude >>= 1;
        ++extra;
    }
    auto top64 = static_cast<std::uint64_t>(magnitude);
    // Decides ties: 2^64 + 2^11 + 1 is cut to 2^63 + 2^10, exactly halfway between two doubles,
    // and would round down to even. With the extra bit the result is 2^64 + 2^12, the nearer one.
    if (sticky && top64 >= (std::uint64_t{1} << 53)) top64 |= 1; // the lowest bit is below the double's precision
    // A magnitude beyond the range of double becomes infinity here.
    double d = std::ldexp(static_cast<double>(top64), shift + extra);
    return negative ? -d : d;
}

// The text is in the form that fromString reads back.
std::string BigInteger::toString() const {
    if (big_) return big_->value.str();
    if (fitsInt64()) return std::to_string(toInt64());
    return BigIntegerAccess::toCpp(*this).str();
}

} // namespace marrowick::geometry
