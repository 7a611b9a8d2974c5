// Component bodies from package definitions: every primitive builder, the
// placement helpers and the component pass on fixture designs.

#include "ComponentFixture.h"

#include "librarybasics/packages/CCompDefPrim.h"
#include "librarybasics/packages/CCompPackageDef.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/pellan/CAngle.h"

#include <BRepGProp.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <vector>

namespace {

// Needed to make a primitive; no test in this file looks at the colour.
constexpr int kBodyColour[3] = {40, 40, 40};

// Numbers in mm; the one at angleIndex is an angle in thousandths of a
// degree, taken as it is.
CCompDefPrim Primitive(int type, std::vector<double> mm, int angleIndex = -1, int angle = 0) {
    // Fields without a given value stay 0, and values after the tenth are dropped.
    int n[10] = {};
    // Flags are scaled as well: a 1 for rounded ends arrives as kMm units, so it counts by not
    // being zero. Rounding keeps a value such as 0.3 from ending one unit short.
    for (std::size_t i = 0; i < mm.size() && i < 10; ++i) n[i] = static_cast<int>(std::lround(mm[i] * kMm));
    // Written after the loop, so that it replaces the scaled value in that place. A pipe with
    // index 5 and 90000 gets 90 degrees there.
    if (angleIndex >= 0) n[angleIndex] = angle;
    return CCompDefPrim(type, kBodyColour, 0, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9]);
}

// The body a User definition of these primitives gives (package frame).
TopoDS_Compound BuildBody(const std::vector<CCompDefPrim>& primitives, int style = CCompPackageDef::eUser,
                          CComponent* component = nullptr) {
    // Building a body needs no design, so the generator gets none.
    CGenerateOCC generator(nullptr);
    CCompPackageDef definition;
    definition.SetStyle(style);
    for (CCompDefPrim p : primitives) definition.AddPrimitive(&p);
    generator.BuildPackageBody(component, &definition);
    // The compound shares its geometry by handle, so the result outlives the generator.
    return generator.Compound();
}

// The areas (mm2) of the flat faces that stand alone in the compound.
std::vector<double> LooseFaceAreas(const TopoDS_Shape& compound) {
    std::vector<double> areas;
    // A generator that built nothing has a null compound, which can't be iterated.
    if (compound.IsNull()) return areas;
    // Visits direct children only; the faces that bound a solid lie deeper and aren't counted.
    for (TopoDS_Iterator it(compound); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_FACE) continue;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(it.Value(), props);
        areas.push_back(props.Mass());
    }
    // Sorted, so that callers needn't know the order in which the faces were built.
    std::sort(areas.begin(), areas.end());
    return areas;
}

double Circle(double r) {
    return kPi * r * r;
}

TEST(ComponentPrimitives, EachBuilderGivesItsSolid) {
    // The distance from centre to side of a hexagon with corner radius 1.5, rounded to 129900
    // whole units, or 1.299 mm. Six triangles of base 1.5 and that height make 3 * 1.299 * 1.5 =
    // 5.8455 mm2; times 0.8 that is 4.6764 mm3.
    const double hexFlats = std::lround(1.5 * kMm * 0.866) / double(kMm);
    struct Case {
        const char* name;
        CCompDefPrim primitive;
        double volume;
        int solids;
        double box[6];
    };
    const double r = 0.4, h = 2.5, sr = 0.75;
    // Rounded ends add two half spheres, together one whole sphere: the stack with z = 0.5, r =
    // 0.4 and h = 2.5 reaches from 0.1 to 3.4 and holds 1.257 + 0.268 = 1.525 mm3. The legs of an
    // elbow stay two solids, so their volumes add up in full. A pipe is centred on its point:
    // length 4 at x = 1, turned by 90 degrees, reaches from -1 to 3.
    const Case cases[] = {
        {"box", Primitive(CCompDefPrim::eBox, {-2, -1, 0, 2, 1, 1.2}), 4 * 2 * 1.2, 1, {-2, -1, 0, 2, 1, 1.2}},
        {"box with corners and levels the wrong way round", Primitive(CCompDefPrim::eBox, {2, 1, 1.2, -2, -1, 0}),
         4 * 2 * 1.2, 1, {-2, -1, 0, 2, 1, 1.2}},
        {"stack", Primitive(CCompDefPrim::eStack, {1, 2, 0.5, r, h, 0}), Circle(r) * h, 1,
         {1 - r, 2 - r, 0.5, 1 + r, 2 + r, 0.5 + h}},
        {"stack with rounded ends", Primitive(CCompDefPrim::eStack, {0, 0, 0.5, r, h, 1}),
         Circle(r) * h + 4.0 / 3 * kPi * r * r * r, 1, {-r, -r, 0.5 - r, r, r, 0.5 + h + r}},
        {"cone", Primitive(CCompDefPrim::eCone, {0, 0, 0, 0.5, 1, 0}), Circle(0.5) / 3, 1, {-0.5, -0.5, 0, 0.5, 0.5, 1}},
        {"pipe at angle 0 runs along y", Primitive(CCompDefPrim::ePipe, {0, 0, 0.5, 0.3, 4, 0, 0}), Circle(0.3) * 4, 1,
         {-0.3, -2, 0.2, 0.3, 2, 0.8}},
        {"pipe at 90000 runs along x", Primitive(CCompDefPrim::ePipe, {1, 0, 0.5, 0.3, 4, 0, 0}, 5, 90000), Circle(0.3) * 4, 1,
         {-1, -0.3, 0.2, 3, 0.3, 0.8}},
        {"pipe with rounded ends", Primitive(CCompDefPrim::ePipe, {0, 0, 0.5, 0.3, 4, 0, 1}),
         Circle(0.3) * 4 + 4.0 / 3 * kPi * 0.027, 1, {-0.3, -2.3, 0.2, 0.3, 2.3, 0.8}},
        {"sphere", Primitive(CCompDefPrim::eSphere, {1, 1, 1, sr}), 4.0 / 3 * kPi * sr * sr * sr, 1,
         {1 - sr, 1 - sr, 1 - sr, 1 + sr, 1 + sr, 1 + sr}},
        {"screw: a stack with rounded ends", Primitive(CCompDefPrim::eScrew, {0, 0, 0, 0.3, 0, 2}),
         Circle(0.3) * 2 + 4.0 / 3 * kPi * 0.027, 1, {-0.3, -0.3, -0.3, 0.3, 0.3, 2.3}},
        {"prism", Primitive(CCompDefPrim::ePrism, {0, 0, 0, 1, 1, 0.5, 0}), 0.25, 1, {0, 0, 0, 1, 1, 0.5}},
        {"prism turned a quarter about the origin", Primitive(CCompDefPrim::ePrism, {0, 0, 0, 1, 1, 0.5}, 6, 90000), 0.25, 1,
         {-1, 0, 0, 0, 1, 0.5}},
        {"hex: the prism and its closing rings", Primitive(CCompDefPrim::eHex, {0, 0, 0, 1.5, 0.8, 0}),
         3 * hexFlats * 1.5 * 0.8, 1, {-1.5, -1.5, 0, 1.5, 1.5, 0.8}},
        {"elbow: legs along x and up", Primitive(CCompDefPrim::eElbow, {-1, 0, 0, 0.5, 0, 1, 0.2}),
         Circle(0.2) * (1 + 0.5), 2, {-1.2, -0.2, 0.2, -0.5, 0.2, 1.2}},
        {"elbow with dz < 0 hangs from z - radius", Primitive(CCompDefPrim::eElbow, {0, 0, 0, 0, 0.6, -1, 0.2}),
         Circle(0.2) * (1 + 0.6), 2, {-0.2, -0.2, -1.2, 0.2, 0.6, -0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SolidFacts f = FactsOf(BuildBody({c.primitive}));
        EXPECT_NEAR(f.volume, c.volume, 1e-4);
        EXPECT_EQ(f.solids, c.solids);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(f.box[i], c.box[i], 1e-5) << "box value " << i;
    }
}

TEST(ComponentPrimitives, ShapeExtrudesItsOutline) {
    // The two numbers are the bottom level and the height, so the top ends at 0.1 + 0.8 = 0.9.
    CCompDefPrim shape = Primitive(CCompDefPrim::eShape, {0.1, 0.8});
    shape.SetShape(CShape(CBox(0, 0, 2 * kMm, 3 * kMm)));
    const SolidFacts f = FactsOf(BuildBody({shape}));
    EXPECT_NEAR(f.volume, 2 * 3 * 0.8, 1e-6);
    EXPECT_NEAR(f.box[2], 0.1, 1e-9);
    EXPECT_NEAR(f.box[5], 0.9, 1e-9);
}

TEST(ComponentPrimitives, DiscsAndRingsAreFlatFaces) {
    // A hex without a bore is closed by discs of radius
    // round(round(0.866 R) / sqrt(1.5)) at top and bottom.
    const double corner = 1.5;
    const long flats = std::lround(corner * kMm * 0.866);
    // 129900 / sqrt(1.5) rounds to 106063 units, so the disc has a radius of 1.06063 mm. Both
    // roundings are repeated here, since a difference of one unit would already exceed the 1e-6
    // allowed below.
    const double inner = std::lround(flats / std::sqrt(1.5)) / double(kMm);
    // want is a copy and can be sorted; got comes sorted from LooseFaceAreas. A wrong count leaves
    // the lambda at the ASSERT, before an index could run past the end.
    const auto near = [](const std::vector<double>& got, std::vector<double> want) {
        std::sort(want.begin(), want.end());
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
    };
    // The ring spans from the disc's edge to the corner circle, 1.06063 to 1.5 mm. A bore of 0.5
    // takes its circle out of both discs and leaves the rings as they are.
    const double ring = Circle(corner) - Circle(inner);
    near(LooseFaceAreas(BuildBody({Primitive(CCompDefPrim::eHex, {0, 0, 0, corner, 0.8, 0})})),
         {Circle(inner), Circle(inner), ring, ring});
    near(LooseFaceAreas(BuildBody({Primitive(CCompDefPrim::eHex, {0, 0, 0, corner, 0.8, 0.5})})),
         {Circle(inner) - Circle(0.5), Circle(inner) - Circle(0.5), ring, ring});
    const TopoDS_Compound disk = BuildBody({Primitive(CCompDefPrim::eDisk, {1, 1, 1.2, 1})});
    near(LooseFaceAreas(disk), {Circle(1)});
    const SolidFacts f = FactsOf(disk);
    EXPECT_NEAR(f.box[2], 1.2, 1e-7);
    EXPECT_NEAR(f.box[5], 1.2, 1e-7);
}

TEST(ComponentPrimitives, PrimitivesTheKernelRefusesAreLeftOutAndTheRestIsBuilt) {
    struct Case {
        const char* name;
        CCompDefPrim primitive;
    };
    const Case cases[] = {
        {"sphere of radius 0", Primitive(CCompDefPrim::eSphere, {0, 0, 0, 0})},
        {"cone of height 0", Primitive(CCompDefPrim::eCone, {0, 0, 0, 1, 0, 0})},
        {"cone of negative radius", Primitive(CCompDefPrim::eCone, {0, 0, 0, -1, 1, 1})},
        {"stack of negative radius", Primitive(CCompDefPrim::eStack, {0, 0, 0, -0.4, 2, 1})},
        {"pipe of length 0", Primitive(CCompDefPrim::ePipe, {0, 0, 0, 0.3, 0, 0, 1})},
        {"hex of negative height", Primitive(CCompDefPrim::eHex, {0, 0, 0, 1, -1, 0})},
        {"disk of radius 0", Primitive(CCompDefPrim::eDisk, {0, 0, 0, 0})},
        {"box of zero size", Primitive(CCompDefPrim::eBox, {0, 0, 0, 0, 1, 1})},
        {"box with equal levels", Primitive(CCompDefPrim::eBox, {0, 0, 1, 1, 1, 1})},
        {"prism of no area", Primitive(CCompDefPrim::ePrism, {0, 0, 0, 0, 1, 1, 0})},
        {"quad", Primitive(CCompDefPrim::eQuad, {0, 0, 0, 0, 0, 2.5})},
        {"unknown type", Primitive(42, {1, 1, 1, 1, 1, 1})},
    };
    // Comes after the refused primitive in the list, so a build that gave up at the first failure
    // would lose it. Its 1 mm3 has to be the whole volume.
    const CCompDefPrim good = Primitive(CCompDefPrim::eBox, {0, 0, 0, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SolidFacts f = FactsOf(BuildBody({c.primitive, good}));
        EXPECT_NEAR(f.volume, 1.0, 1e-9);
        EXPECT_EQ(f.solids, 1);
    }
}

TEST(ComponentPrimitives, GeneratedDefinitionsAreMovedToTheFootprintOrigin) {
    CPcbDesign design;
    CSymbol* footprint = design.NewSymbol("FP");
    footprint->SetOrigin(CPoint(1 * kMm, 2 * kMm));
    CComponent* component = design.NewComponent("U1");
    component->AddSymbolInstance(footprint);
    const std::vector<CCompDefPrim> box = {Primitive(CCompDefPrim::eBox, {1, 2, 0, 3, 3, 1})};
    // eBox here is the definition's style, not the primitive type of the same name. With this
    // style the body moves by minus the footprint's origin, (1, 2) to (0, 0); a User definition
    // stays where its primitives put it.
    const SolidFacts generated = FactsOf(BuildBody(box, CCompPackageDef::eBox, component));
    EXPECT_NEAR(generated.box[0], 0, 1e-9);
    EXPECT_NEAR(generated.box[1], 0, 1e-9);
    const SolidFacts user = FactsOf(BuildBody(box, CCompPackageDef::eUser, component));
    EXPECT_NEAR(user.box[0], 1, 1e-9);
    EXPECT_NEAR(user.box[1], 2, 1e-9);
}

gp_Pnt Moved(const gp_Trsf& t, double x, double y, double z) {
    return gp_Pnt(x, y, z).Transformed(t);
}

void ExpectPoint(const gp_Pnt& p, double x, double y, double z) {
    EXPECT_NEAR(p.X(), x, 1e-9);
    EXPECT_NEAR(p.Y(), y, 1e-9);
    EXPECT_NEAR(p.Z(), z, 1e-9);
}

TEST(ComponentHelpers, MakePlacementMirrorsThenTurns) {
    CGenerateOCC generator(nullptr);
    gp_Trsf result;
    gp_Trsf model;
    model.SetTranslation(gp_Vec(5, 5, 5)); // untouched without extra rotations
    generator.MakePlacement(result, false, CAngle(CAngle::kQuarterTurn), 0, 0, 0, model);
    ExpectPoint(Moved(result, 1, 0, 0), 0, 1, 0);
    ExpectPoint(Moved(model, 0, 0, 0), 5, 5, 5);

    generator.MakePlacement(result, true, CAngle(0), 0, 0, 0, model);
    // The mirror is a half turn about y: x and z change sign while y stays, so the body keeps its
    // handedness.
    ExpectPoint(Moved(result, 1, 2, 3), -1, 2, -3);

    // Mirrored first, then turned: (1, 0, 0) -> (-1, 0, 0) -> (0, -1, 0).
    generator.MakePlacement(result, true, CAngle(CAngle::kQuarterTurn), 0, 0, 0, model);
    ExpectPoint(Moved(result, 1, 0, 0), 0, -1, 0);

    // Extra rotations move the model first: (0, 1, 0) about x by 90 gives
    // (0, 0, 1); the model transform keeps them.
    gp_Trsf turned;
    // These rotations are in plain degrees, not in thousandths, and both result and turned carry
    // them.
    generator.MakePlacement(result, false, CAngle(0), 90, 0, 0, turned);
    ExpectPoint(Moved(result, 0, 1, 0), 0, 0, 1);
    ExpectPoint(Moved(turned, 0, 1, 0), 0, 0, 1);
}

TEST(ComponentHelpers, PinCylinders) {
    CGenerateOCC generator(nullptr);
    TopoDS_Shape shape;
    // A cylinder of radius 0 leaves both the shape and the compound null.
    generator.MakePinCylinder(shape, 0, 10 * kMm, 0, 0, 0, true, 0, false, false, true);
    EXPECT_TRUE(shape.IsNull());
    EXPECT_TRUE(generator.Compound().IsNull());

    // Horizontal, angle 0 not as given: 270 degrees, along y about (0, 0).
    generator.MakePinCylinder(shape, kMm, 10 * kMm, 0, 0, 0, false, 0, false, false, false);
    // The second argument is a radius: 1 mm gives x from -1 to 1. The length of 10 is centred on
    // the point, so y runs from -5 to 5.
    SolidFacts f = FactsOf(shape);
    EXPECT_NEAR(f.box[0], -1, 1e-6);
    EXPECT_NEAR(f.box[1], -5, 1e-6);
    EXPECT_NEAR(f.box[3], 1, 1e-6);
    EXPECT_NEAR(f.box[4], 5, 1e-6);

    // Rounded ends on a vertical cylinder: z - r to z + L + r.
    generator.MakePinCylinder(shape, kMm, 10 * kMm, 0, 0, 2 * kMm, true, 0, true, false, true);
    // Upright, the cylinder starts at its z and isn't centred: 2 - 1 = 1 at the bottom, 2 + 10 + 1
    // = 13 at the top.
    f = FactsOf(shape);
    EXPECT_NEAR(f.box[2], 1, 1e-6);
    EXPECT_NEAR(f.box[5], 13, 1e-6);
    EXPECT_FALSE(generator.Compound().IsNull());
}

TEST(ComponentHelpers, UnnamedDefinitionsNeverShareAKey) {
    CGenerateOCC generator(nullptr);
    const CString first = generator.MakeUniqueLabelName("", 100);
    const CString second = generator.MakeUniqueLabelName("", 100);
    EXPECT_NE(first, second);
    // An equal name and number have to repeat the key within one generator.
    EXPECT_EQ(generator.MakeUniqueLabelName("SO8", 100), generator.MakeUniqueLabelName("SO8", 100));
}

} // namespace
