/*
 * Checks that numbers turned into design file text come out in a fixed form and survive the trip
 * back through the scanner. NumberText makes the text, which is viewed directly or appended to a
 * growing string, and DesignScanner reads it as tokens whose values are compared with the
 * originals. Literal cases pin down the form itself, and the locale test shows that neither the
 * C++ nor the C locale alters it. The two random tests run from fixed seeds, so a failure can be
 * repeated.
 */
#include "router/designfile/NumberText.h"

#include "router/designfile/DesignScanner.h"
#include "router/designfile/tests/ScanTestSupport.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace marrowick::designfile {
namespace {

TEST(NumberTextTest, Texts) {
    const struct {
        double value;
        const char* text;
    } reals[] = {
        {5.0, "5.0"},        {-0.0, "-0.0"},   {0.1, "0.1"},         {-99695.0, "-99695.0"},
        {123456.789, "123456.789"}, {1e21, "1e+21"}, {1e-7, "1e-07"}, {0.30000000000000004, "0.30000000000000004"},
    };
    // A whole value in plain notation gets ".0" (5.0 gives "5.0"), while exponent notation goes
    // without it (1e21 gives "1e+21"). The sign of negative zero is kept.
    for (const auto& c : reals) EXPECT_EQ(NumberText::real(c.value).view(), c.text) << c.value;

    // The digits are those that a float needs: widened to double first, 0.1f would come out as
    // 0.10000000149011612.
    EXPECT_EQ(NumberText::singlePrecision(0.1f).view(), "0.1");
    EXPECT_EQ(NumberText::singlePrecision(3.0f).view(), "3.0");
    EXPECT_EQ(NumberText::singlePrecision(1.5e-3f).view(), "0.0015");
    EXPECT_EQ(NumberText::integer(-42).view(), "-42");
    // The smallest 64-bit value has no positive counterpart, so a writer that negates first and
    // then writes digits would overflow here.
    EXPECT_EQ(NumberText::integer(std::numeric_limits<std::int64_t>::min()).view(), "-9223372036854775808");

    std::string out = "x ";
    NumberText::real(2.5).appendTo(out);
    EXPECT_EQ(out, "x 2.5");
}

TEST(NumberTextTest, NotFiniteIsWrittenAsZeroWithAWarning) {
    // The capture has to be in place before the conversions, as it counts their warnings: one for
    // each of the three values.
    geometry::DiagnosticsCapture capture;
    EXPECT_EQ(NumberText::real(std::numeric_limits<double>::quiet_NaN()).view(), "0.0");
    EXPECT_EQ(NumberText::real(-std::numeric_limits<double>::infinity()).view(), "0.0");
    EXPECT_EQ(NumberText::singlePrecision(std::numeric_limits<float>::infinity()).view(), "0.0");
    EXPECT_EQ(capture.count(), 3u);
}

// A C++ locale that writes numbers the German way.
class CommaDecimals final : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberTextTest, TheLocaleChangesNothing) {
    // The locale takes ownership of the facet, so the new needs no delete.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // A stream takes the global locale when it is constructed, so it must be made after the
    // switch.
    std::ostringstream stream;
    stream << 1234.5;
    EXPECT_EQ(stream.str(), "1.234,5"); // what a stream would have written
    EXPECT_EQ(NumberText::real(1234.5).view(), "1234.5");
    EXPECT_EQ(NumberText::singlePrecision(0.25f).view(), "0.25");
    DesignScanner scanner("1234.5", "test.dsn");
    EXPECT_EQ(scanner.nextToken().numberValue(), 1234.5);
    // The global locale belongs to the whole process, so it is put back before other tests run.
    std::locale::global(previous);

    // The C locale too, where one with a decimal comma is installed (a
    // window toolkit sets it from the environment).
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        // setlocale returns null and changes nothing when the name is not installed; where none of
        // the three is, this loop checks nothing.
        if (!std::setlocale(LC_ALL, name)) continue;
        EXPECT_EQ(NumberText::real(0.5).view(), "0.5");
        DesignScanner germanScanner("0.5", "test.dsn");
        EXPECT_EQ(germanScanner.nextToken().numberValue(), 0.5);
        std::setlocale(LC_ALL, "C");
        break;
    }
}

// Every double the writers write reads back as the same double.
TEST(NumberTextTest, RealsReadBackUnchanged) {
    const std::uint64_t seed = 77;
    testing::SplitMix64 random(seed);
    std::string text;
    std::vector<double> written;
    for (int i = 0; i < 20000; ++i) {
        double value = std::bit_cast<double>(random.next());
        // Random bit patterns are mostly very large or very small, so every third value is an
        // ordinary one: 44 random bits divided by 1000, as 123456 gives 123.456.
        if (i % 3 == 0) value = static_cast<double>(static_cast<std::int64_t>(random.next() >> 20)) / 1000.0;
        // NaN and the infinities would be written as 0.0 and could not read back. Skipping them
        // before both the list and the text keeps the two in step.
        if (!std::isfinite(value)) continue;
        written.push_back(value);
        NumberText::real(value).appendTo(text);
        text += i % 7 == 0 ? "\n" : " ";
    }
    DesignScanner scanner(text, "numbers.dsn");
    for (double value : written) {
        const Token token = scanner.nextToken();
        // Stops at the first wrong token, since the tokens after it might no longer line up with
        // the written values.
        ASSERT_TRUE(token.isReal()) << "seed " << seed << ": " << token.describe();
        // The bits are compared because == would take -0.0 and 0.0 for the same value.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(token.numberValue()), std::bit_cast<std::uint64_t>(value))
            << "seed " << seed << ": " << NumberText::real(value).view();
    }
    EXPECT_TRUE(scanner.nextToken().isEnd());
}

TEST(NumberTextTest, SinglePrecisionReadsBackUnchanged) {
    const std::uint64_t seed = 78;
    testing::SplitMix64 random(seed);
    for (int i = 0; i < 5000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random.next()));
        if (!std::isfinite(value)) continue;
        const NumberText text = NumberText::singlePrecision(value);
        DesignScanner scanner(text.view(), "numbers.dsn");
        const Token token = scanner.nextToken();
        ASSERT_TRUE(token.isReal()) << "seed " << seed << ": " << text.view();
        // The token holds the double nearest to the text, which need not equal the widened float:
        // "0.1" read as a double differs from 0.1f. Narrowing it gives the float back.
        EXPECT_EQ(static_cast<float>(token.numberValue()), value) << "seed " << seed << ": " << text.view();
    }
}

} // namespace
} // namespace marrowick::designfile
