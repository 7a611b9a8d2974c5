#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace marrowick::geometry {

// Arbitrary-precision signed integer. Values of up to 127 bits live inline and
// never touch the heap; only larger ones are kept in a heap-allocated
// Boost.Multiprecision number. Every value has exactly one representation (it
// is inline whenever it fits), so comparisons of inline values stay cheap.
class BigInteger {
public:
    using Int128 = __int128;

    constexpr BigInteger() noexcept = default;
    constexpr BigInteger(int v) noexcept : BigInteger(static_cast<Int128>(v)) {}
    constexpr BigInteger(long v) noexcept : BigInteger(static_cast<Int128>(v)) {}
    constexpr BigInteger(long long v) noexcept : BigInteger(static_cast<Int128>(v)) {}
    // Any value; the most negative 128-bit value goes to the heap form.
    static BigInteger fromInt128(Int128 v);
    // Decimal text with an optional leading '-'; anything else is an
    // invalid-argument error.
    static BigInteger fromString(std::string_view decimal);

    BigInteger(const BigInteger& other);
    BigInteger(BigInteger&& other) noexcept : lo_(other.lo_), hi_(other.hi_), big_(other.big_) {
        other.big_ = nullptr;
    }
    BigInteger& operator=(const BigInteger& other);
    BigInteger& operator=(BigInteger&& other) noexcept;
    constexpr ~BigInteger() {
        if (big_) release();
    }

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    // Truncating division and its remainder (sign of the dividend); a zero
    // divisor is a domain error.
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator%(const BigInteger& a, const BigInteger& b);
    BigInteger operator-() const { return negate(); }
    BigInteger& operator+=(const BigInteger& b) { return *this = *this + b; }
    BigInteger& operator-=(const BigInteger& b) { return *this = *this - b; }
    BigInteger& operator*=(const BigInteger& b) { return *this = *this * b; }

    // The non-negative greatest common divisor; gcd(0, 0) = 0.
    static BigInteger gcd(const BigInteger& a, const BigInteger& b);

    int compare(const BigInteger& other) const;
    // The sign of a/b - c/d for b, d > 0, exact. Inline operands never need
    // the heap: a continued-fraction walk replaces products beyond 127 bits.
    static int compareFractions(const BigInteger& a, const BigInteger& b, const BigInteger& c, const BigInteger& d);
    friend bool operator==(const BigInteger& a, const BigInteger& b) {
        if (!a.big_ && !b.big_) return a.lo_ == b.lo_ && a.hi_ == b.hi_;
        return a.compare(b) == 0;
    }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        int c = a.compare(b);
        return c < 0 ? std::strong_ordering::less
                     : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

    // -1, 0 or 1.
    int signum() const;
    bool isZero() const { return !big_ && lo_ == 0 && hi_ == 0; }
    BigInteger abs() const { return signum() < 0 ? negate() : *this; }
    BigInteger negate() const;

    // The low 32 bits in two's complement, like a narrowing integer cast.
    std::int32_t toInt32() const;
    // The nearest double (ties to even); beyond the double range an infinity.
    double toDouble() const;
    bool fitsInt64() const;
    // Precondition: fitsInt64().
    std::int64_t toInt64() const { return static_cast<std::int64_t>(lo_); }
    // True when the value is held inline (no heap); for tests and fast paths.
    bool isInline() const { return big_ == nullptr; }
    // Precondition: isInline().
    Int128 inlineValue() const {
        return static_cast<Int128>((static_cast<unsigned __int128>(static_cast<std::uint64_t>(hi_)) << 64) | lo_);
    }
    std::string toString() const;

    struct Heap;

private:
    constexpr explicit BigInteger(Int128 v) noexcept
        : lo_(static_cast<std::uint64_t>(v)), hi_(static_cast<std::int64_t>(v >> 64)) {}
    void release() noexcept;
    static BigInteger slowFromInt128(Int128 v);
    static BigInteger slowAdd(const BigInteger& a, const BigInteger& b);
    static BigInteger slowSubtract(const BigInteger& a, const BigInteger& b);
    static BigInteger slowMultiply(const BigInteger& a, const BigInteger& b);
    int slowSignum() const;
    int slowCompare(const BigInteger& other) const;
    BigInteger slowNegate() const;
    std::int32_t slowToInt32() const;
    friend struct BigIntegerAccess;

    std::uint64_t lo_ = 0;
    std::int64_t hi_ = 0;
    Heap* big_ = nullptr;
};

namespace detail {
constexpr __int128 kInlineMax = static_cast<__int128>((static_cast<unsigned __int128>(1) << 127) - 1);
}

inline BigInteger BigInteger::fromInt128(Int128 v) {
    if (v < -detail::kInlineMax) return slowFromInt128(v);
    return BigInteger(v);
}

inline BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    if (!a.big_ && !b.big_) {
        __int128 r;
        if (!__builtin_add_overflow(a.inlineValue(), b.inlineValue(), &r) && r >= -detail::kInlineMax)
            return BigInteger(r);
    }
    return BigInteger::slowAdd(a, b);
}

inline BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    if (!a.big_ && !b.big_) {
        __int128 r;
        if (!__builtin_sub_overflow(a.inlineValue(), b.inlineValue(), &r) && r >= -detail::kInlineMax)
            return BigInteger(r);
    }
    return BigInteger::slowSubtract(a, b);
}

inline BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    if (!a.big_ && !b.big_) {
        __int128 r;
        if (!__builtin_mul_overflow(a.inlineValue(), b.inlineValue(), &r) && r >= -detail::kInlineMax)
            return BigInteger(r);
    }
    return BigInteger::slowMultiply(a, b);
}

inline int BigInteger::signum() const {
    if (big_) return slowSignum();
    return hi_ < 0 ? -1 : (hi_ > 0 || lo_ != 0) ? 1 : 0;
}

inline int BigInteger::compare(const BigInteger& other) const {
    if (!big_ && !other.big_) {
        __int128 a = inlineValue(), b = other.inlineValue();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    return slowCompare(other);
}

inline BigInteger BigInteger::negate() const {
    if (!big_) return BigInteger(-inlineValue());
    return slowNegate();
}

inline bool BigInteger::fitsInt64() const {
    if (big_) return false;
    return hi_ == (static_cast<std::int64_t>(lo_) < 0 ? -1 : 0);
}

inline std::int32_t BigInteger::toInt32() const {
    if (big_) return slowToInt32();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lo_));
}

} // namespace marrowick::geometry
