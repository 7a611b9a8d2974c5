/*
 * Checks the outlines built for pads, grown shapes, tracks and the pads shown on a layer. Expected
 * regions are put together by hand or from Boost.Geometry buffers and compared by area and by
 * symmetric difference; where sizes are whole numbers, boxes and areas are compared directly. The
 * tests of pads on layers run on a small board that owns its layers, styles and pads, and they
 * also check who owns the returned outline, because that decides whether the caller may delete it.
 */
#include "designbasics/clearance/ClearanceShapes.h"
#include "designbasics/tests/OutlineOracle.h"

#include "platform/corlow/CPcbItems.h"
#include "platform/pellan/PointFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <random>

namespace {

namespace bg = oracle::bg;

// Puts the arguments into the order CreateShape takes them, with growth, rotation and position
// optional, and takes ownership of the result. The pointer is null when the grown size leaves
// nothing to build, so callers that shrink a pad must test it.
std::unique_ptr<CPredefinedShape> Pad(EPredefinedShape kind, long a, long b, long chamfer, long grow = 0,
                                      CAngle rotation = CAngle(), CPoint at = CPoint()) {
    return std::unique_ptr<CPredefinedShape>(CreateShape(kind, a, b, chamfer, rotation, at, grow, true));
}

// Takes the corners without repeating the first; the ring is closed here. bg::correct then sets
// the winding Boost expects, so the corners may be listed either way round. At least one point is
// needed, as front() is read.
oracle::Polygon Ring(std::initializer_list<std::pair<double, double>> points) {
    oracle::Polygon p;
    for (auto [x, y] : points) p.outer().emplace_back(x, y);
    p.outer().push_back(p.outer().front());
    bg::correct(p);
    return p;
}

// The radius is half the width of the band, and the round ends reach past the ends of the line by
// the same radius.
oracle::MultiPolygon Buffer(const bg::model::linestring<oracle::Point>& line, double radius) {
    return oracle::RoundBuffer(line, radius);
}

// A polygon of 720 points on the circle, whose area is about 0.0013 % below that of the true disc,
// far inside the tolerance of 0.5 %.
oracle::MultiPolygon Disc(double x, double y, double r) {
    return oracle::RoundBuffer(oracle::Point(x, y), r);
}

// The shape and the oracle cover the same ground: areas within 0.5 % and
// what one has that the other lacks under 0.5 % of it.
void ExpectSameRegion(const CBoundaryShape& shape, const oracle::MultiPolygon& expected, const std::string& name) {
    const oracle::MultiPolygon got = oracle::RegionOf(shape);
    const double area = bg::area(expected);
    EXPECT_NEAR(bg::area(got), area, area * 0.005) << name << " " << oracle::Describe(shape);
    oracle::MultiPolygon diff;
    // Equal areas alone would let a displaced or turned shape pass. The symmetric difference
    // counts the ground that only one of the two covers, so a pad of the right size in the wrong
    // place fails here.
    bg::sym_difference(got, expected, diff);
    EXPECT_LT(bg::area(diff), area * 0.005) << name;
}

TEST(PadOutline, PredefinedKindsMatchTheirConstructions) {
    const double s2 = std::numbers::sqrt2;
    struct Case {
        const char* name;
        EPredefinedShape kind;
        // What the corner means depends on the kind: the radius of a rounded corner, the leg of a
        // chamfer, or the width of a cross's arms. It is 0 for the kinds in the table that do not
        // use it.
        long width, height, corner;
        oracle::MultiPolygon expected;
    };
    auto one = [](const oracle::Polygon& p) { return oracle::MultiPolygon{p}; };
    oracle::MultiPolygon rounded;
    {
        // A rectangle 200 by 100 with corners of radius 20: the inner box
        // buffered by 20.
        bg::model::linestring<oracle::Point> inner{{-80, -30}, {80, -30}, {80, 30}, {-80, 30}, {-80, -30}};
        oracle::MultiPolygon band = Buffer(inner, 20);
        oracle::MultiPolygon core{Ring({{-80, -30}, {80, -30}, {80, 30}, {-80, 30}})};
        // The buffer of the closed line is a band reaching 20 to either side of it, which leaves a
        // hole of 120 by 20 in the middle. The core fills that hole.
        bg::union_(band, core, rounded);
    }
    // The leg of the cut that makes the eight sides nearly equal: 100 / 3.414 rounds to 29, which
    // leaves straight sides of 42 and slanted ones of about 41.
    const long oct = std::lround(100 / (2.0 + s2));
    // Regions are centred on the origin. An oblong is a line buffered by half its shorter size:
    // 300 by 100 gives a radius of 50 round a line of length 200, from -100 to 100.
    const Case cases[] = {
        {"circle", kCircle, 100, 100, 0, Disc(0, 0, 50)},
        {"square", kSquare, 100, 100, 0, one(Ring({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}))},
        {"rectangle", kRectangle, 200, 100, 0, one(Ring({{-100, -50}, {100, -50}, {100, 50}, {-100, 50}}))},
        {"rounded rectangle", kRoundedRectangle, 200, 100, 20, rounded},
        {"chamfered rectangle", kChamferedRectangle, 200, 100, 20,
         one(Ring({{-80, -50}, {80, -50}, {100, -30}, {100, 30}, {80, 50}, {-80, 50}, {-100, 30}, {-100, -30}}))},
        {"oblong", kOblong, 300, 100, 0, Buffer({{-100, 0}, {100, 0}}, 50)},
        {"upright oblong", kOblong, 100, 300, 0, Buffer({{0, -100}, {0, 100}}, 50)},
        {"octagon", kOctagon, 100, 100, 0,
         one(Ring({{-50.0 + oct, -50}, {50.0 - oct, -50}, {50, -50.0 + oct}, {50, 50.0 - oct}, {50.0 - oct, 50},
                   {-50.0 + oct, 50}, {-50, 50.0 - oct}, {-50, -50.0 + oct}}))},
        {"diamond", kDiamond, 200, 100, 0, one(Ring({{0, -50}, {100, 0}, {0, 50}, {-100, 0}}))},
        {"cross", kCross, 300, 300, 100,
         one(Ring({{-50, -150}, {50, -150}, {50, -50}, {150, -50}, {150, 50}, {50, 50}, {50, 150}, {-50, 150},
                   {-50, 50}, {-150, 50}, {-150, -50}, {-50, -50}}))},
    };
    // Built 100 times larger than written, so that the flattening of the
    // oracle's arcs stays far below the tolerance.
    for (const Case& c : cases) {
        auto pad = Pad(c.kind, c.width * 100, c.height * 100, c.corner * 100);
        ASSERT_TRUE(pad) << c.name;
        bg::strategy::transform::scale_transformer<double, 2, 2> scale(100.0);
        oracle::MultiPolygon expected;
        bg::transform(c.expected, expected, scale);
        EXPECT_TRUE(pad->IsAntiClockwise()) << c.name;
        ExpectSameRegion(*pad, expected, c.name);
    }
    // The ellipse is 64 chords: within a percent of pi a b.
    auto ellipse = Pad(kEllipse, 400, 200, 0);
    // The half axes are 200 and 100, so the area is about 62832 and the allowance 628. Chords with
    // their ends on the ellipse would enclose about 0.16 % less than it does.
    EXPECT_NEAR(ellipse->RegionArea(), std::numbers::pi * 200 * 100, std::numbers::pi * 200 * 100 * 0.01);
    // A ring: the hole is a cut-out.
    auto ring = Pad(kRing, 20000, 20000, 10000);
    oracle::MultiPolygon annulus;
    // The third size of a ring is the diameter of its hole, so 20000 and 10000 give radii of 10000
    // and 5000.
    bg::difference(Disc(0, 0, 10000), Disc(0, 0, 5000), annulus);
    ExpectSameRegion(*ring, annulus, "ring");
}

TEST(PadOutline, GrowthOfSizesAndChamfers) {
    struct Case {
        const char* name;
        long a, b, chamfer, grow;
        // When false no shape may come back, and width and height are not looked at.
        bool made;
        long width, height;
    } const cases[] = {
        {"shrunk to nothing: 60 - 60 is below 1", 100, 60, 0, -30, false, 0, 0},
        {"shrunk to 42 by 2", 100, 60, 0, -29, true, 42, 2},
        {"grown", 100, 60, 0, 10, true, 120, 80},
        {"first size tested too", 60, 100, 0, -30, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Growth moves each side outwards, so a size changes by twice its amount: with -29, 100 by
        // 60 becomes 42 by 2.
        auto pad = Pad(kRectangle, c.a, c.b, c.chamfer, c.grow);
        ASSERT_EQ(pad != nullptr, c.made) << c.name;
        if (!pad) continue;
        EXPECT_EQ(pad->Box().Width(), c.width) << c.name;
        EXPECT_EQ(pad->Box().Height(), c.height) << c.name;
    }
    // The leg of the cut: 10 + round((2 - sqrt 2) 100) = 69 when grown by
    // 100; 0 stays 0; 10 + round((2 - sqrt 2) (-30)) = -8 stops at a square
    // corner instead of reaching the shape builder.
    struct Chamfer {
        const char* name;
        long a, b, chamfer, grow;
        // The full rectangle less four corner triangles of leg * leg / 2 each, hence 2 * leg *
        // leg. The factor 2 - sqrt 2 on the leg makes the slanted edge move by the same distance
        // as the sides. In the last case 40 + round(-17.57) = 22, on a rectangle of 140 by 100.
        double area;
    } const chamfers[] = {
        {"grown cut", 100, 60, 10, 100, 300.0 * 260 - 2 * 69 * 69},
        {"no cut stays none", 100, 60, 0, 100, 300.0 * 260},
        {"shrunk cut stops at a square corner", 200, 160, 10, -30, 140.0 * 100},
        {"shrunk cut that stays", 200, 160, 40, -30, 140.0 * 100 - 2 * 22 * 22},
    };
    for (const Chamfer& c : chamfers) {
        auto pad = Pad(kChamferedRectangle, c.a, c.b, c.chamfer, c.grow);
        ASSERT_TRUE(pad) << c.name;
        EXPECT_DOUBLE_EQ(pad->RegionArea(), c.area) << c.name;
    }
}

TEST(PadOutline, RotatedAndMovedEqualsMadeAtOriginThenPlaced) {
    // The seed is fixed so that a failing round can be repeated, and it is part of the failure
    // message.
    const unsigned seed = 31013;
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uniform_int_distribution<int> kind(1, 10), size(10, 5000), corner(0, 40), grow(-5, 50), angle(0, 35999999),
        coord(-100000, 100000);
    for (int round = 0; round < 200; ++round) {
        const auto k = static_cast<EPredefinedShape>(kind(rng) == 8 ? 9 : kind(rng));
        const long a = size(rng), b = size(rng), c = corner(rng), g = grow(rng);
        const CAngle rot(angle(rng));
        const CPoint at(coord(rng), coord(rng));
        auto placed = Pad(k, a, b, c, g, rot, at);
        auto origin = Pad(k, a, b, c, g);
        ASSERT_TRUE(placed && origin) << "round " << round;
        // Rotation comes before the shift because the outline still lies about the origin; the
        // other way round, the shift would be turned as well.
        origin->Rotation(rot);
        origin->ShiftBy(at);
        ASSERT_EQ(placed->CountSegments(), origin->CountSegments()) << "round " << round;
        // The segments are compared exactly and in order, so both ways must round alike and start
        // at the same corner. The loop watches p alone, which is enough because the counts were
        // found equal above.
        for (POSITION p = placed->FirstPosn(), q = origin->FirstPosn(); p;
             p = placed->NextPosn(p, false), q = origin->NextPosn(q, false))
            EXPECT_TRUE(placed->GetSegment(p) == origin->GetSegment(q)) << "round " << round;
    }
}

TEST(GrownOutline, CirclesOpenOutlinesAndPolygons) {
    CShape circle = CShape::Circle(CPoint(100, 200), 50);
    std::unique_ptr<CBoundaryShape> grown(CreateShape(&circle, 25));
    ASSERT_TRUE(grown);
    EXPECT_TRUE(grown->IsCircle());
    // The centre stays at (100, 200) and the radius becomes 50 + 25 = 75.
    EXPECT_EQ(grown->Box(), CBox(25, 125, 175, 275));
    // Shrunk to a radius of 0 or less: no outline rather than a point.
    EXPECT_EQ(CreateShape(&circle, -50), nullptr);
    EXPECT_EQ(CreateShape(&circle, -80), nullptr);
    CShape open;
    open.Start(CPoint(0, 0));
    open.LineTo(CPoint(100, 0));
    // A line that does not close has no inside to grow, so no outline is made.
    EXPECT_EQ(CreateShape(&open, 10), nullptr);
    CShape box(CBox(0, 0, 100, 50));
    std::unique_ptr<CBoundaryShape> band(CreateShape(&box, 10));
    ASSERT_TRUE(band);
    // The area of a box grown with round corners: 5000 for the box, its perimeter of 300 times 10
    // for the sides, and four quarter discs of radius 10, about 8314 together.
    EXPECT_NEAR(band->RegionArea(), 100 * 50 + 2 * 10 * 150 + std::numbers::pi * 100, 5.0);
    // Growth of 0 still gives a new outline, unlike the cases above that return null.
    std::unique_ptr<CBoundaryShape> same(CreateShape(&box, 0));
    EXPECT_DOUBLE_EQ(same->RegionArea(), 5000.0);
}

TEST(TrackOutline, AreasAndPieces) {
    struct Case {
        const char* name;
        long width;
        CPoint start, end;
        int sweep;
        bool direction;
        // Four are two sides and two caps; two are the full circle left when the ends nearly
        // coincide.
        int segments;
    } const cases[] = {
        {"straight", 100, CPoint(0, 0), CPoint(1000, 0), 0, true, 4},
        {"straight clockwise", 100, CPoint(0, 0), CPoint(1000, 0), 0, false, 4},
        {"diagonal", 250, CPoint(-300, 700), CPoint(4000, -2000), 0, true, 4},
        {"quarter arc", 100, CPoint(1000, 0), CPoint(0, 1000), 9000000, true, 4},
        {"half arc clockwise", 60, CPoint(0, 0), CPoint(2000, 0), 18000000, false, 4},
        {"three apart is a capsule", 20, CPoint(0, 0), CPoint(3, 0), 0, true, 4},
        {"two apart is a point", 20, CPoint(0, 0), CPoint(2, 2), 0, true, 2},
    };
    for (const Case& c : cases) {
        CBoundaryShape shape;
        CreateShape(&shape, c.width, c.start, c.end, CAngle(c.sweep), c.direction);
        EXPECT_EQ(shape.CountSegments(), c.segments) << c.name;
        EXPECT_TRUE(shape.IsClosed()) << c.name;
        // The direction sets the winding of the band as well as the way an arc turns, which is why
        // the straight track is tried both ways.
        EXPECT_EQ(shape.IsAntiClockwise(), c.direction || c.segments == 2) << c.name;
        const double h = c.width / 2.0;
        double length = PointLargeDistance(c.start, c.end);
        if (c.sweep) {
            const double theta = std::abs(c.sweep) * std::numbers::pi / CAngle::kHalfTurn;
            // From the chord to the length of the arc: the radius is half the chord over sin(theta
            // / 2). For the quarter arc the chord of 1414.2 gives a radius of 1000 and a length of
            // 1570.8.
            length = length / 2 / std::sin(theta / 2) * theta;
        }
        if (c.segments == 2) length = 0;
        // A band of the full width along the centre line plus two half discs at its ends. This
        // also holds for arcs, because what the outer side gains the inner side loses, as long as
        // the radius is not below half the width.
        const double expected = 2 * h * length + std::numbers::pi * h * h;
        EXPECT_NEAR(std::fabs(shape.Area()), expected, expected * 0.002) << c.name << " " << oracle::Describe(shape);
        if (c.segments == 2) { EXPECT_TRUE(shape.IsCircle()) << c.name; }
    }
}

TEST(TrackOutline, StraightBandAgreesWithBoostBuffer) {
    std::unique_ptr<CBoundaryShape> band(CreateShape(300, CPoint(100, 100), CPoint(5100, 3100), CAngle(), true));
    // Width 300 is a buffer of 150. Unlike the areas above, this also checks where the band lies.
    ExpectSameRegion(*band, Buffer({{100, 100}, {5100, 3100}}, 150), "straight band");
}

TEST(TrackOutline, TightArcLosesItsInnerArcWhereTheCapsCross) {
    // Radius 100, width 300: the caps (radius 150) overlap round the centre.
    CBoundaryShape shape;
    // Half the width, 150, is more than the arc's radius of 100, so an inner side would need a
    // radius of -50. It is dropped, and the start cap, the outer arc and the end cap remain.
    CreateShape(&shape, 300, CPoint(100, 0), CPoint(0, 100), CAngle(9000000), true);
    EXPECT_EQ(shape.CountSegments(), 3) << oracle::Describe(shape);
    // The caps meet where they cross: the end cap ends where the start cap
    // starts.
    const CSegment& first = shape.GetSegment(shape.FirstPosn());
    const CSegment& last = shape.GetSegment(shape.LastPosn());
    EXPECT_EQ(first.Start(), last.End());
    // Ground covered: the quarter ring of outer radius 250 and the two caps.
    oracle::MultiPolygon expected = Disc(100, 0, 150), cap = Disc(0, 100, 150), both, ring;
    bg::union_(expected, cap, both);
    bg::model::linestring<oracle::Point> arc;
    // Steps of one degree keep the chords within 0.004 of the arc of radius 100.
    for (int i = 0; i <= 90; ++i) {
        const double a = i * std::numbers::pi / 180;
        arc.emplace_back(100 * std::cos(a), 100 * std::sin(a));
    }
    bg::union_(both, Buffer(arc, 150), ring);
    ExpectSameRegion(shape, ring, "tight arc");
}

// A board fixture: copper layers, a pad style and a pad, each step named.
struct Board {
    // Must stay the first member: members are initialised in the order of their declaration, and
    // the class and layers below are added to items.
    CPcbItems items;
    CLayerClass* copperClass = items.AddLayerClass("Copper", CLayer::kElectricalType);
    CLayer* top = items.AddLayer("Top", copperClass, CLayer::kElectricalType, 0);
    CLayer* bottom = items.AddLayer("Bottom", copperClass, CLayer::kElectricalType, 1);

    // A drill of 0 makes a surface pad. The geometry is set before the style is handed over to
    // items, which owns it from then on; the returned pointer is for use only.
    CPadStyle* Style(EPredefinedShape kind, long first, long second, int drill, CAngle rotation = CAngle(),
                     CPoint offset = CPoint()) {
        auto style = std::make_unique<CPadStyle>("S", CPadShapeValues{}, drill, drill > 0);
        style->SetGeometry(CPadShapeGeometry{kind, first, second, 0, rotation, offset});
        return items.AddPadStyle(std::move(style));
    }
    CPad* Pad(CPadStyle* style, CPoint at, CLayer* layer = nullptr) {
        CPad* pad = items.AddNode<CPad>(nullptr, "1");
        pad->SetStyle(style);
        pad->SetPosition(at);
        pad->SetLayer(layer);
        // Comes last, after the style, position and layer it has to work from are set.
        pad->PlaceShape();
        return pad;
    }
    // Gives the layer a class of its own, so that the flags and the oversize affect no other layer
    // of the board.
    CLayer* ClassLayer(const char* name, int type, bool pads, bool drills, long oversize = 0) {
        CLayerClass* c = items.AddLayerClass(name, type);
        c->SetEnabled(CLayerClass::kPadsShown, pads);
        c->SetEnabled(CLayerClass::kDrillsShown, drills);
        c->padOversize = oversize;
        return items.AddLayer(name, c, type, 0);
    }
};

TEST(ConnectPointOutline, LayersExceptionsOversizeAndOwnership) {
    Board b;
    // A style takes the height first: 100, 200 is a rectangle 200 wide and 100 high.
    CPadStyle* drilled = b.Style(kRectangle, 100, 200, 80);
    CPadStyle* surface = b.Style(kRectangle, 100, 200, 0);
    CPad* through = b.Pad(drilled, CPoint(1000, 2000));
    CPad* smd = b.Pad(surface, CPoint(5000, 0), b.top);
    CLayer* drills = b.ClassLayer("Drill", 6, false, true);
    CLayer* hidden = b.ClassLayer("Hidden", 6, false, false);
    CLayer* drawing = b.ClassLayer("Drawing", CLayer::kDrawingType, true, true);
    CLayer* outline = b.ClassLayer("Outline", CLayer::kOutlineType, true, true);
    CLayer* mask = b.ClassLayer("Mask", CLayer::kMaskType, true, true, 10);
    // Taking 200 off each side of a pad of 200 by 100 leaves negative sizes, so nothing is shown.
    CLayer* vanish = b.ClassLayer("Vanish", CLayer::kMaskType, true, true, -200);

    struct Case {
        const char* name;
        CPad* pad;
        CLayer* layer;
        const char* expect; // "none", "own", "drill", "new"
        long width, height;
    } const cases[] = {
        {"own shape on copper", through, b.top, "own", 200, 100},
        {"surface pad off its layer", smd, b.bottom, "none", 0, 0},
        {"drawing layers show no pads", through, drawing, "none", 0, 0},
        {"outline layers show no pads", through, outline, "none", 0, 0},
        {"neither pads nor drills shown", through, hidden, "none", 0, 0},
        {"drills only: drilled pad", through, drills, "drill", 80, 80},
        {"drills only: surface pad", smd, drills, "none", 0, 0},
        {"oversize grows the pad", through, mask, "new", 220, 120},
        {"oversize shrinking it away", through, vanish, "none", 0, 0},
    };
    for (const Case& c : cases) {
        CBoundaryShape* shape = CreateConnectPtShape(c.pad, c.layer);
        if (std::string(c.expect) == "none") {
            EXPECT_EQ(shape, nullptr) << c.name;
            continue;
        }
        ASSERT_TRUE(shape) << c.name;
        EXPECT_EQ(shape->Box().Width(), c.width) << c.name;
        EXPECT_EQ(shape->Box().Height(), c.height) << c.name;
        const CPoint centre((shape->Box().left + shape->Box().right) / 2, (shape->Box().bottom + shape->Box().top) / 2);
        // Holds for all the cases because neither style has an offset.
        EXPECT_EQ(centre, c.pad->GetPosition()) << c.name;
        // The design's own outline has an owner; new ones have none.
        EXPECT_EQ(shape->GetOwner() != nullptr, std::string(c.expect) == "own") << c.name;
        if (std::string(c.expect) == "own") { EXPECT_EQ(shape, c.pad->GetShape(nullptr, false)) << c.name; }
        if (std::string(c.expect) == "drill") { EXPECT_TRUE(dynamic_cast<CDrill*>(shape)) << c.name; }
        // Called for pad outlines too, which it must leave alone: the same pad is asked for its
        // shape again in later cases.
        FreeConnectPtShape(shape);
    }
    // The layer's exception is the style's own object, kept by it; one
    // without a size gives nothing.
    CPadStyleException* exception = drilled->AddException(b.bottom, CPadShapeValues{});
    exception->SetGeometry(CPadShapeGeometry{kCircle, 150, 150, 0, CAngle(), CPoint()});
    CBoundaryShape* shown = CreateConnectPtShape(through, b.bottom);
    EXPECT_EQ(shown, exception);
    EXPECT_EQ(shown->GetOwner(), drilled);
    FreeConnectPtShape(shown); // leaves it alone
    EXPECT_EQ(drilled->GetException(b.bottom, true), exception);
    CPadStyleException* empty = surface->AddException(b.top, CPadShapeValues{});
    // The pad lies on the top layer here, so the null comes from the exception without a size and
    // not from the layer.
    EXPECT_EQ(CreateConnectPtShape(smd, b.top), nullptr);
    (void)empty;
}

TEST(ConnectPointOutline, OversizedPadsFollowRotationAndOffset) {
    Board b;
    CPadStyle* style = b.Style(kRectangle, 100, 300, 0, CAngle(9000000), CPoint(50, 0));
    CPad* pad = b.Pad(style, CPoint(1000, 1000));
    CLayer* mask = b.ClassLayer("Mask", CLayer::kMaskType, true, true, 5);
    // The oversize makes this a new outline without an owner, so the test may delete it. With an
    // oversize of 0 the result could be the pad's own outline, which must not be held this way.
    std::unique_ptr<CBoundaryShape> shown(CreateConnectPtShape(pad, mask));
    ASSERT_TRUE(shown);
    // Turned a quarter: 300 wide becomes 300 high; the offset (50, 0) turns
    // to (0, 50).
    EXPECT_EQ(shown->Box(), CBox(1000 - 55, 1050 - 155, 1000 + 55, 1050 + 155));
    // The own outline is placed the same way.
    EXPECT_EQ(pad->GetShape(nullptr, false)->Box(), CBox(950, 900, 1050, 1200));

    // A free outline grows where the pad stands, not about the origin where
    // its style keeps it.
    auto freeStyle = std::make_unique<CPadStyle>("F", CPadShapeValues{}, 0, false);
    freeStyle->SetGeometry(CPadShapeGeometry{kFreeOutline, 100, 100, 0, CAngle(), CPoint()});
    freeStyle->SetOutline(CShape(CBox(-50, -50, 50, 50)));
    CPad* freePad = b.Pad(b.items.AddPadStyle(std::move(freeStyle)), CPoint(7000, 3000));
    std::unique_ptr<CBoundaryShape> grown(CreateConnectPtShape(freePad, mask));
    ASSERT_TRUE(grown);
    // No owner means a grown copy was returned, so the outline kept by the style is not the one
    // deleted here.
    EXPECT_EQ(grown->GetOwner(), nullptr);
    EXPECT_EQ(grown->Box(), CBox(7000 - 55, 3000 - 55, 7000 + 55, 3000 + 55));
}

} // namespace
