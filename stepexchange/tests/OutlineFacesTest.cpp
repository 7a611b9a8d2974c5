/*
 * Checks how CGenerateOCC turns outlines into Open CASCADE faces and prisms. The tests build a
 * CShape, hand it to a generator made on the fixture's design and measure the result with the
 * kernel: kinds of edges, extent in z or surface area. Coordinates go in as integers of 0.00001
 * mm, while the kernel's results are in mm. MakeShapeFace and MakeShapePrism return their shape;
 * AddComplexShapeFaces and AddClosedShape gather theirs in the generator's compound.
 */
#include "ModelFixture.h"

#include "designbasics/outlines/CComplexShape.h"
#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CShape.h"

#include <BRepAdaptor_Curve.hxx>
#include <GeomAbs_CurveType.hxx>
#include <TopoDS.hxx>

#include <cmath>

namespace {

constexpr int kTenMm = 1000000;

struct EdgeKinds {
    int lines = 0;
    int circles = 0;
    double radius = 0;
};

// The explorer visits an edge once for each face that uses it, so the counts suit a single face; a
// solid's shared edges would count twice.
EdgeKinds EdgesOf(const TopoDS_Shape& shape) {
    EdgeKinds kinds;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
        if (curve.GetType() == GeomAbs_Line) ++kinds.lines;
        if (curve.GetType() == GeomAbs_Circle) {
            ++kinds.circles;
            kinds.radius = curve.Circle().Radius();
        }
    }
    return kinds;
}

// A sector of a circle of 10 mm about the origin, turning through sweep.
CShape Sector(int sweep) {
    // The sweep is in 1/100000 degree and negative for clockwise: -9000000 is -90 degrees and ends
    // the arc at (0, -1000000).
    const double a = sweep / 100000.0 * 3.14159265358979323846 / 180.0;
    CShape shape;
    shape.Start(CPoint(0, 0));
    shape.LineTo(CPoint(kTenMm, 0));
    shape.ArcTo(CPoint(static_cast<int>(std::lround(kTenMm * std::cos(a))), static_cast<int>(std::lround(kTenMm * std::sin(a)))),
                sweep);
    shape.Close();
    return shape;
}

class OutlineFacesTest : public ModelFixture {
protected:
    // Declared before the generator, which takes its pointer on construction and is destroyed
    // first.
    std::unique_ptr<CPcbDesign> m_design = DesignBuilder().Build();
    CGenerateOCC m_generator{m_design.get()};
};

TEST_F(OutlineFacesTest, OutlinesBecomeEdgesOfTheirKind) {
    CShape point;
    point.Start(CPoint(5, 5));
    point.LineTo(CPoint(5, 5));
    const struct {
        const char* name;
        CShape shape;
        int lines;
        int circles;
        double radius; // of the last circle, mm
    } cases[] = {
        {"arc of one degree is its chord", Sector(100000), 3, 0, 0},
        {"arc of 1.00001 degree stays an arc", Sector(100001), 2, 1, 10},
        {"clockwise arc", Sector(-9000000), 2, 1, 10},
        {"full circle is one circle", CShape::Circle(CPoint(0, 0), kTenMm), 0, 1, 10},
        {"a point is a circle of one unit", point, 0, 1, 0.00001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TopoDS_Shape face = m_generator.MakeShapeFace(c.shape);
        ASSERT_FALSE(face.IsNull());
        const EdgeKinds kinds = EdgesOf(face);
        EXPECT_EQ(kinds.lines, c.lines);
        EXPECT_EQ(kinds.circles, c.circles);
        // The tolerance scales with the radius: 0.01 mm for 10 mm, but 1e-8 mm for the point,
        // where a fixed 0.01 would accept a radius of zero.
        if (c.circles) { EXPECT_NEAR(kinds.radius, c.radius, 1e-3 * c.radius); }
    }
}

TEST_F(OutlineFacesTest, PrismsSpanFromTopLessHeightToTop) {
    const CShape square(CBox(0, 0, kTenMm, kTenMm));
    const struct {
        int height;
        double low;
        double high;
        TopAbs_ShapeEnum type;
    } cases[] = {{100, -0.001, 0, TopAbs_SOLID}, {-100, 0, 0.001, TopAbs_SOLID}, {0, 0, 0, TopAbs_FACE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        m_generator.SetCurrentLevel(777);
        // The top is 0, so a height of 100 units spans z from -0.001 to 0 mm, and a height of 0
        // leaves the bare face.
        const TopoDS_Shape prism = m_generator.MakeShapePrism(square, 0, c.height);
        EXPECT_EQ(m_generator.GetCurrentLevel(), 777);
        ASSERT_FALSE(prism.IsNull());
        EXPECT_EQ(prism.ShapeType(), c.type);
        const SolidFacts f = FactsOf(prism);
        EXPECT_NEAR(f.box[2], c.low, 1e-9);
        EXPECT_NEAR(f.box[5], c.high, 1e-9);
    }
}

TEST_F(OutlineFacesTest, ComplexShapesAreFacesLessTheirCutouts) {
    CBoundaryShape outline(CShape(CBox(0, 0, 2 * kTenMm, 2 * kTenMm)));
    outline.AddCutout(CShape(CBox(kTenMm / 2, kTenMm / 2, kTenMm, kTenMm)));
    CComplexShape shape(outline);
    m_generator.AddComplexShapeFaces(shape, true);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(m_generator.Compound(), props);
    EXPECT_NEAR(props.Mass(), 400 - 25, 1e-6);

    // A line width widens the outline by half of it on each side.
    CBoundaryShape wide(CShape(CBox(0, 0, kTenMm, kTenMm)));
    wide.SetWidth(kTenMm / 5);
    // A second generator, because the first one's compound still holds its 375 square mm and would
    // add them to this area.
    CGenerateOCC other(m_design.get());
    other.AddClosedShape(wide, true);
    GProp_GProps wideProps;
    BRepGProp::SurfaceProperties(other.Compound(), wideProps);
    // The width of 2 mm adds 1 mm all round: 100 for the square, 40 for the side strips and pi for
    // the four rounded corners, about 143.14 square mm.
    EXPECT_NEAR(wideProps.Mass(), 100 + 4 * 10 * 1 + 3.14159265358979323846 * 1, 1e-3);
}

} // namespace
