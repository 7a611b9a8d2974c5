/*
 * Compares arbitrary-precision integers with GMP on random operands and checks by hand the places
 * where the rules are easy to get wrong. Operands are made as decimal strings, parsed by both
 * libraries, and big results are compared as GMP values after another trip through text.
 * Generators have fixed seeds, so a failing run can be repeated. Further cases cover the switch
 * between inline and larger storage, rounding to double, rejected input and the comparison of
 * fractions.
 */
#include "router/geometry/BigInteger.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

using marrowick::geometry::BigInteger;

namespace {

mpz_class toGmp(const BigInteger& v) { return mpz_class(v.toString()); }

// Random decimal numbers of 0 to maxDigits digits with a random sign, biased
// towards the 64- and 128-bit boundaries where the representation changes.
class NumberSource {
public:
    explicit NumberSource(std::uint64_t seed) : rng_(seed) {}

    std::string next() {
        std::string digits;
        switch (rng_() % 6) {
        case 0: digits = std::to_string(rng_() % 1000); break;
        case 1: digits = mpz_class(mpz_class(1) << static_cast<unsigned>(60 + rng_() % 10)).get_str(); break;
        // Gives 2^124 to 2^129 less 0, 1 or 2, so 2^127 - 1 and 2^127, on the two sides of the
        // inline limit, can both turn up.
        case 2: digits = mpz_class((mpz_class(1) << static_cast<unsigned>(124 + rng_() % 6)) - rng_() % 3).get_str(); break;
        default: {
            std::size_t n = 1 + rng_() % 60;
            for (std::size_t i = 0; i < n; ++i) digits += static_cast<char>('0' + rng_() % 10);
            // Strips leading zeros but keeps one digit: for "000" the search finds nothing and the
            // minimum limits the erase to 2 characters, leaving "0".
            digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        }
        }
        return (rng_() % 2 ? "-" : "") + digits;
    }

private:
    std::mt19937_64 rng_;
};

// The double nearest to v, ties to even, checked against both neighbours.
bool isNearestDouble(const mpz_class& v, double d) {
    if (!std::isfinite(d)) return false;
    // Rationals hold every finite double exactly, so the errors compared below have no rounding of
    // their own.
    mpq_class exact(v);
    mpq_class error = abs(exact - mpq_class(d));
    for (double neighbour : {std::nextafter(d, -INFINITY), std::nextafter(d, INFINITY)}) {
        if (!std::isfinite(neighbour)) continue;
        mpq_class other = abs(exact - mpq_class(neighbour));
        if (other < error) return false;
        if (other == error) {
            int exponent;
            // For a nonzero d, frexp gives a fraction of at least 0.5 in size and below 1; scaled
            // by 2^53 it is a whole number whose last bit tells odd from even.
            auto mantissa = static_cast<std::int64_t>(std::ldexp(std::frexp(d, &exponent), 53));
            if (mantissa % 2 != 0) return false; // a tie goes to the even mantissa
        }
    }
    return true;
}

} // namespace

TEST(BigInteger, MatchesGmpOnRandomOperands) {
    const std::uint64_t seed = 20261213;
    SCOPED_TRACE("seed " + std::to_string(seed));
    NumberSource source(seed);
    for (int i = 0; i < 20000; ++i) {
        const std::string as = source.next(), bs = source.next();
        SCOPED_TRACE(as + " and " + bs);
        const BigInteger a = BigInteger::fromString(as), b = BigInteger::fromString(bs);
        const mpz_class ga(as), gb(bs);
        ASSERT_EQ(toGmp(a + b), ga + gb);
        ASSERT_EQ(toGmp(a - b), ga - gb);
        ASSERT_EQ(toGmp(a * b), ga * gb);
        ASSERT_EQ(toGmp(-a), -ga);
        ASSERT_EQ(toGmp(a.abs()), abs(ga));
        // GMP's cmp promises only a sign, so it is reduced to -1, 0 or 1 first.
        ASSERT_EQ(a.compare(b), cmp(ga, gb) < 0 ? -1 : cmp(ga, gb) > 0 ? 1 : 0);
        ASSERT_EQ(a == b, ga == gb);
        ASSERT_EQ(a.signum(), sgn(ga));
        ASSERT_EQ(toGmp(BigInteger::gcd(a, b)), gcd(ga, gb));
        if (gb != 0) {
            mpz_class q, r;
            mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), ga.get_mpz_t(), gb.get_mpz_t());
            ASSERT_EQ(toGmp(a / b), q);
            ASSERT_EQ(toGmp(a % b), r);
        }
        // GMP treats a negative number as two's complement in &, so low lies in 0 to 2^32 - 1. For
        // -1 it is 4294967295, and taking off 2^32 below gives -1 again.
        mpz_class low = ga & mpz_class(0xffffffffu);
        std::int64_t low64 = low.get_si();
        ASSERT_EQ(a.toInt32(), static_cast<std::int32_t>(low64 >= 2147483648LL ? low64 - 4294967296LL : low64));
        ASSERT_TRUE(isNearestDouble(ga, a.toDouble())) << a.toDouble();
        ASSERT_EQ(a.fitsInt64(), ga.fits_slong_p());
        if (a.fitsInt64()) {
            ASSERT_EQ(a.toInt64(), ga.get_si());
        }
    }
}

TEST(BigInteger, ValuesUpTo127BitsStayInline) {
    const BigInteger max = BigInteger::fromString("170141183460469231731687303715884105727"); // 2^127 - 1
    EXPECT_TRUE(max.isInline());
    EXPECT_TRUE((-max).isInline());
    const BigInteger beyond = max + 1;
    EXPECT_FALSE(beyond.isInline());
    EXPECT_EQ(beyond.toString(), "170141183460469231731687303715884105728");
    EXPECT_TRUE((beyond - 1).isInline()) << "a result that fits again goes back inline";
    // Shifted as unsigned, because 2^127 does not fit the signed type. The value is -2^127, whose
    // negation needs one bit more than the signed type has.
    const BigInteger minimum = BigInteger::fromInt128(static_cast<__int128>(static_cast<unsigned __int128>(1) << 127));
    EXPECT_EQ(minimum.toString(), "-170141183460469231731687303715884105728");
    EXPECT_EQ((-minimum).toString(), "170141183460469231731687303715884105728");
    EXPECT_FALSE((max * max).isInline());
    EXPECT_EQ(((max * max) / max), max);
}

TEST(BigInteger, EdgeCases) {
    EXPECT_TRUE(BigInteger().isZero());
    EXPECT_EQ(BigInteger::gcd(0, 0), BigInteger(0));
    EXPECT_EQ(BigInteger::gcd(-12, 18), BigInteger(6));
    EXPECT_EQ(BigInteger(-7) / BigInteger(2), BigInteger(-3)) << "division truncates";
    EXPECT_EQ(BigInteger(-7) % BigInteger(2), BigInteger(-1));
    EXPECT_THROW(BigInteger(1) / BigInteger(0), std::domain_error);
    EXPECT_THROW(BigInteger(1) % BigInteger(0), std::domain_error);
    EXPECT_EQ(BigInteger(std::int64_t{4294967297}).toInt32(), 1) << "keeps the low 32 bits";
    // -2^31 - 1 wraps to 2^31 - 1 when only the low 32 bits remain.
    EXPECT_EQ(BigInteger(std::int64_t{-2147483649}).toInt32(), 2147483647);
    EXPECT_EQ(BigInteger((std::int64_t{1} << 53) + 1).toDouble(), 9007199254740992.0) << "tie to even";
    EXPECT_EQ(BigInteger((std::int64_t{1} << 53) + 3).toDouble(), 9007199254740996.0) << "tie to even, upwards";
    for (const char* bad : {"", "-", "12a", "+3", " 1"}) EXPECT_THROW(BigInteger::fromString(bad), std::invalid_argument) << bad;
    EXPECT_EQ(BigInteger::fromString("-0"), BigInteger(0));
}

// Fractions are compared by a continued-fraction walk once the products would
// exceed 127 bits; the sign must match the products computed by GMP.
TEST(BigInteger, CompareFractionsMatchesGmp) {
    const std::uint64_t seed = 99;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    auto number = [&](bool positive) {
        const unsigned bits = 1 + static_cast<unsigned>(rng() % 126);
        mpz_class v = 0;
        for (unsigned b = 0; b < bits; b += 32) v = (v << 32) + static_cast<unsigned>(rng() & 0xffffffffu);
        // Whole 32-bit chunks overshoot the wanted length: 40 bits take two rounds, and the
        // surplus 24 are shifted out.
        v >>= (bits % 32 == 0 ? 0 : 32 - bits % 32);
        if (positive) return v == 0 ? mpz_class(1) : v;
        return rng() % 2 ? mpz_class(-v) : v;
    };
    for (int i = 0; i < 20000; ++i) {
        mpz_class a = number(false), b = number(true), c = number(false), d = number(true);
        if (i % 3 == 0) { // equal or nearly equal fractions
            const mpz_class k = number(true) >> static_cast<unsigned>(rng() % 100);
            // Scales a/b by k and moves the numerator by -1, 0 or 1, so the fractions are equal or
            // differ by 1 / (b * k).
            c = a * (k == 0 ? mpz_class(1) : k) + static_cast<long>(rng() % 3) - 1;
            d = b * (k == 0 ? mpz_class(1) : k);
        }
        // Both denominators are positive, so the sign of a * d - c * b is the sign of a/b - c/d.
        const int expected = sgn(mpz_class(a * d - c * b));
        const int actual = BigInteger::compareFractions(BigInteger::fromString(a.get_str()), BigInteger::fromString(b.get_str()),
                                                        BigInteger::fromString(c.get_str()), BigInteger::fromString(d.get_str()));
        ASSERT_EQ(actual, expected) << a << "/" << b << " against " << c << "/" << d;
    }
}
