/*
 * Checks conversion between four length units and the mapping of board coordinates to the units a
 * user sees. convertLength is tested first, by names, factors and exact edge values.
 * UnitTransformation then takes numbers, points and shapes through its scale, and the shapes are
 * compared by their localized text. Most expected values are written out by hand. The two
 * round-trip tests draw from a fixed seed, which is printed on failure, so that a failing run can
 * be repeated.
 */
#include "router/board/LengthUnit.h"
#include "router/board/UnitTransformation.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace marrowick::board;
using marrowick::geometry::AxisBox;
using marrowick::geometry::Circle;
using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::OctagonBox;
using marrowick::geometry::Random;
using marrowick::geometry::RealPoint;

namespace {

using U = LengthUnit;

TEST(LengthUnitTest, ConstantsInOrdinalOrder) {
    const auto values = lengthUnitValues();
    ASSERT_EQ(values.size(), 4u);
    const char* names[] = {"MIL", "INCH", "MILLIMETER", "MICROMETER"};
    for (int i = 0; i < 4; ++i) {
        // Position and ordinal must agree, because the conversion matrix below indexes its
        // expected values by ordinal(to).
        EXPECT_EQ(ordinal(values[static_cast<std::size_t>(i)]), i);
        EXPECT_EQ(name(values[static_cast<std::size_t>(i)]), names[i]);
        EXPECT_EQ(lengthUnitValueOf(names[i]), values[static_cast<std::size_t>(i)]);
        // The two lookups fail differently: lengthUnitValueOf takes the constant's name and throws
        // for "mil", while lengthUnitFromName takes the display text, such as "mm", and returns
        // nullopt for text it doesn't know.
        EXPECT_EQ(lengthUnitFromName(nameText(values[static_cast<std::size_t>(i)])), values[static_cast<std::size_t>(i)]);
    }
    EXPECT_THROW(lengthUnitValueOf("mil"), std::invalid_argument);
}

TEST(LengthUnitTest, FromNameComparesExactly) {
    EXPECT_EQ(lengthUnitFromName("mm"), U::MILLIMETER);
    EXPECT_EQ(lengthUnitFromName("um"), U::MICROMETER);
    EXPECT_EQ(lengthUnitFromName("MM"), std::nullopt);
    EXPECT_EQ(lengthUnitFromName("millimetre"), std::nullopt);
    EXPECT_EQ(lengthUnitFromName(""), std::nullopt);
}

// The value of one unit of the row in the unit of the column.
TEST(LengthUnitTest, ConversionMatrix) {
    struct Row {
        U from;
        double mil, inch, mm, um;
    };
    const Row rows[] = {
        {U::MIL, 1, 0.001, 0.0254, 25.4},
        {U::INCH, 1000, 1, 25.4, 25400},
        {U::MILLIMETER, 1000 / 25.4, 1 / 25.4, 1, 1000},
        {U::MICROMETER, 1 / 25.4, 1 / 25400.0, 0.001, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(name(row.from));
        const double expected[] = {row.mil, row.inch, row.mm, row.um};
        for (U to : lengthUnitValues()) {
            SCOPED_TRACE(name(to));
            // For a row from INCH and a column to MILLIMETER, ordinal 2 picks 25.4.
            EXPECT_DOUBLE_EQ(convertLength(1, row.from, to), expected[ordinal(to)]);
        }
    }
}

TEST(LengthUnitTest, ConversionEdgeCases) {
    // EXPECT_EQ asks for the exact double here, so a change in the order of multiplying and
    // dividing can break these lines even if it is right up to rounding.
    EXPECT_EQ(convertLength(1, U::INCH, U::MIL), 1000);
    EXPECT_EQ(convertLength(1, U::INCH, U::MICROMETER), 25400);
    EXPECT_EQ(convertLength(25.4, U::MILLIMETER, U::INCH), 1);
    EXPECT_DOUBLE_EQ(convertLength(1000, U::MIL, U::MILLIMETER), 25.4);
    EXPECT_DOUBLE_EQ(convertLength(1, U::MIL, U::MICROMETER), 25.4);
    // The factors apply left to right: millimetre to mil multiplies first.
    EXPECT_EQ(convertLength(0.1, U::MILLIMETER, U::MIL), 0.1 * 1000 / 25.4);
    // The same unit gives the value itself, even one that arithmetic would change.
    EXPECT_TRUE(std::isnan(convertLength(NAN, U::MIL, U::MIL)));
    EXPECT_EQ(convertLength(-7.25, U::MICROMETER, U::MICROMETER), -7.25);
}

TEST(LengthUnitTest, ThereAndBackAgainUpToRounding) {
    const std::uint64_t seed = 20240611;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Random random(seed);
    for (int i = 0; i < 1000; ++i) {
        const double value = (random.nextDouble() - 0.5) * 2e7;
        const U from = lengthUnitValues()[random.below(4)];
        const U to = lengthUnitValues()[random.below(4)];
        const double back = convertLength(convertLength(value, from, to), to, from);
        // The tolerance grows with the value: 1e7 may be off by 1e-7, while 0 has to come back as
        // exactly 0.
        EXPECT_NEAR(back, value, std::abs(value) * 1e-14) << name(from) << " " << name(to) << " " << value;
    }
}

TEST(UnitTransformationTest, TheBoardsOwnTransformationShowsDesignUnits) {
    const int resolution = 10000;
    // One board step is 1/10000 mm, so 25000 steps are shown as 2.5 and 2.5 leads back to 25000.
    const UnitTransformation t(1.0, U::MILLIMETER, 1.0 / resolution, U::MILLIMETER);
    EXPECT_DOUBLE_EQ(t.boardToUser(25000), 2.5);
    EXPECT_DOUBLE_EQ(t.userToBoard(2.5), 25000);
    EXPECT_DOUBLE_EQ(t.scale(), 1.0 / resolution);
    const RealPoint p = t.pointToUser(RealPoint(10000, -5000));
    EXPECT_DOUBLE_EQ(p.x, 1);
    EXPECT_DOUBLE_EQ(p.y, -0.5);
}

TEST(UnitTransformationTest, UserToBoardUndoesBoardToUser) {
    const std::uint64_t seed = 77;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Random random(seed);
    const UnitTransformation transformations[] = {
        {1.0, U::MIL, 1.0 / 10000, U::MILLIMETER},
        {2.0, U::INCH, 1.0 / 254, U::MICROMETER},
        {1.0, U::MILLIMETER, 1.0, U::MILLIMETER},
    };
    for (const UnitTransformation& t : transformations)
        for (int i = 0; i < 200; ++i) {
            const double x = (random.nextDouble() - 0.5) * 1e6;
            // The absolute part keeps the tolerance above zero for x near 0, where the relative
            // part vanishes.
            EXPECT_NEAR(t.boardToUser(t.userToBoard(x)), x, std::abs(x) * 1e-13 + 1e-12);
            const RealPoint back = t.pointToBoard(t.pointToUser(RealPoint(x, -x)));
            EXPECT_NEAR(back.x, x, std::abs(x) * 1e-13 + 1e-12);
        }
}

TEST(UnitTransformationTest, ShapesInUserUnits) {
    const UnitTransformation t(1.0, U::MILLIMETER, 1.0 / 1000, U::MILLIMETER);
    const Locale english;
    const Circle centred(IntegerPoint(0, 0), 1500);
    auto circle = t.shapeToUser(&centred, english);
    ASSERT_NE(circle, nullptr);
    // A centre at the origin is left out of the text; the circle at (2000, -500) below prints its
    // centre as well.
    EXPECT_EQ(circle->toString(), "circle: radius 1.5");
    const Circle offCentre(IntegerPoint(2000, -500), 250);
    EXPECT_EQ(t.circleToUser(offCentre, english).toString(), "circle: centre = (2, -0.5), radius 0.25");
    // German uses the comma as decimal sign, so the coordinates are separated by a semicolon.
    EXPECT_EQ(t.circleToUser(offCentre, Locale::german()).toString(),
              "Kreis: Mittelpunkt = (2; -0,5), Radius 0,25");

    const AxisBox box(-1000, 0, 3000, 2500);
    auto userBox = t.shapeToUser(&box, english);
    ASSERT_NE(dynamic_cast<UserUnitBox*>(userBox.get()), nullptr);
    EXPECT_EQ(userBox->toString(), "rectangle: lower left = (-1, 0), upper right = (3, 2.5)");

    // The result type follows the type of the shape, not its outline: this octagon covers a plain
    // square and still becomes a polygon.
    const OctagonBox octagon = AxisBox(0, 0, 1000, 1000).toOctagon();
    auto polygon = t.shapeToUser(&octagon, english);
    ASSERT_NE(dynamic_cast<UserUnitPolygon*>(polygon.get()), nullptr);
    // rfind with position 0 tests for a prefix, which leaves the order of the corners open.
    EXPECT_EQ(polygon->toString().rfind("polygon: (", 0), 0u);

    // The capture has to exist before the null shape is passed, since it counts the one diagnostic
    // which that call reports.
    DiagnosticsCapture capture;
    EXPECT_EQ(t.shapeToUser(nullptr, english), nullptr);
    EXPECT_EQ(capture.count(), 1u);
}

TEST(UnitTransformationTest, TheRadiusIsShownInSinglePrecision) {
    // As a float, 1234.56789 has about eight significant digits left, hence 1234.5679.
    const UserUnitCircle circle(RealPoint(0, 0), 1234.56789, Locale());
    EXPECT_EQ(circle.toString(), "circle: radius 1234.5679");
    UserUnitCircle tiny(RealPoint(0, 0), 0.1, Locale::german());
    EXPECT_EQ(tiny.toString(), "Kreis: Radius 0,1");
    // The text is made when toString is called, so a new locale also changes a circle that was
    // built with another one.
    tiny.setLocale(Locale::english());
    EXPECT_EQ(tiny.toString(), "circle: radius 0.1");
}

} // namespace
