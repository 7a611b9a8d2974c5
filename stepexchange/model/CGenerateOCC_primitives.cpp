// The primitives of a package definition as solids, in the package's own
// frame: x and y relative to the footprint's origin, z above the body's
// base. Lengths are design units until they become geometry.

#include "stepexchange/model/CGenerateOCC.h"

#include "librarybasics/packages/CCompDefPrim.h"
#include "librarybasics/packages/CCompPackageDef.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CShape.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CBox.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Thickness of the thin solids of flat faces (SolidWorks form), model units.
constexpr double kPrimitiveThinSolid = 0.001;

// Halves go away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3. A plain floor(value +
// 0.5) would give -2 for the latter and make mirrored dimensions differ by a unit.
long long RoundHalfAway(double value) {
    return static_cast<long long>(value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}

// The outline closed and running anticlockwise.
CShape AntiClockwise(CShape shape) {
    // Closing comes first so that the turn is judged on the complete outline. The turn matters
    // later: OutlineFace picks the face's normal, up or down, from the sign of the outline's area.
    shape.Close();
    if (!shape.IsAntiClockwise()) shape.Reverse();
    return shape;
}

} // namespace

// Depends on m_userPackage and m_symbolOrigin, which BuildPackageBody sets before it handles the
// primitives. With a symbol origin of (100, 50), the point (130, 50) becomes (30, 0); for a user
// package it stays as it is. PackagePoint(0, 0) therefore yields the shift to apply to a whole
// outline.
CPoint CGenerateOCC::PackagePoint(int x, int y) const {
    if (m_userPackage) return CPoint(x, y);
    return CPoint(x - m_symbolOrigin.x, y - m_symbolOrigin.y);
}

// Sets the frame for PackagePoint, then sends each primitive to the method for its type. The
// definition must not be null, while a missing component, symbol instance or symbol leaves a
// default origin. Stacks and cones share one method and differ in its last flag.
void CGenerateOCC::BuildPackageBody(CComponent* component, const CCompPackageDef* definition) {
    m_userPackage = definition->GetStyle() == CCompPackageDef::eUser;
    const CSymbolInstance* instance = component ? component->FirstSymbolInstance() : nullptr;
    m_symbolOrigin = instance && instance->GetSymbol() ? instance->GetSymbol()->GetOrigin() : CPoint();
    POSITION pos = nullptr;
    for (const CCompDefPrim* primitive = definition->FirstPrimitive(pos); primitive;
         primitive = definition->NextPrimitive(pos)) {
        // One primitive the kernel cannot build is left out; the rest of the
        // body is built.
        try {
            switch (primitive->GetType()) {
            case CCompDefPrim::eBox: AddBoxPrimitive(component, primitive); break;
            case CCompDefPrim::eStack: AddCylinderPrimitive(component, primitive, false); break;
            case CCompDefPrim::ePipe: AddPipePrimitive(component, primitive); break;
            case CCompDefPrim::eSphere: AddSpherePrimitive(component, primitive); break;
            case CCompDefPrim::eHex: AddHexPrimitive(component, primitive); break;
            case CCompDefPrim::eCone: AddCylinderPrimitive(component, primitive, true); break;
            case CCompDefPrim::eDisk: AddDiskPrimitive(component, primitive); break;
            case CCompDefPrim::eElbow: AddElbowPrimitive(component, primitive); break;
            case CCompDefPrim::eShape: AddShapePrimitive(component, primitive); break;
            case CCompDefPrim::eScrew: AddScrewPrimitive(component, primitive); break;
            case CCompDefPrim::ePrism: AddPrismPrimitive(component, primitive); break;
            default: break; // Quad and unknown types have no solid
            }
        } catch (const Standard_Failure&) {
        }
    }
}

// Numbers 0, 1 and 3, 4 are opposite corners in plan; 2 and 5 are the two z ends. A box without
// height is dropped here, because MakeShapePrism would return a flat face for it.
void CGenerateOCC::AddBoxPrimitive(CComponent*, const CCompDefPrim* primitive) {
    const int* n = primitive->GetNumbers();
    const CBox box(CPoint(n[0], n[1]), CPoint(n[3], n[4]));
    if (box.IsZeroSize() || n[2] == n[5]) return;
    CShape outline = AntiClockwise(CShape(box));
    const CPoint shift = PackagePoint(0, 0);
    outline.ShiftBy(shift);
    // Bottom and top given the wrong way round span the same slab.
    const int top = std::max(n[2], n[5]);
    // MakeShapePrism takes the top and a height measured downwards. Ends of 500 and 200, in either
    // order, give top 500 and height 300, so the face is made at 200 and extruded up to 500.
    AddToCompound(MakeShapePrism(outline, top, top - std::min(n[2], n[5])));
}

void CGenerateOCC::AddShapePrimitive(CComponent*, const CCompDefPrim* primitive) {
    const int* n = primitive->GetNumbers();
    CShape outline = primitive->GetShape();
    if (outline.CountSegments() == 0) return;
    outline.ShiftBy(PackagePoint(0, 0));
    // Number 0 is the starting z and number 1 a signed height. From 100, a height of 40 gives top
    // 140 and the slab 100 to 140; a height of -40 gives top 100 and the slab 60 to 100. A zero
    // height leaves a flat face at 100.
    const long long top = static_cast<long long>(n[0]) + std::max(n[1], 0);
    AddToCompound(MakeShapePrism(outline, static_cast<int>(top), std::abs(n[1])));
}

void CGenerateOCC::AddPrismPrimitive(CComponent*, const CCompDefPrim* primitive) {
    const int* n = primitive->GetNumbers();
    // A right-angled triangle with its right angle at (n[0], n[4]) and the other two corners at
    // the ends of the hypotenuse.
    CShape triangle;
    triangle.Start(CPoint(n[0], n[1]));
    triangle.LineTo(CPoint(n[3], n[4]));
    triangle.LineTo(CPoint(n[0], n[4]));
    triangle = AntiClockwise(triangle);
    const CAngle turn = CAngle(CAngle::Normalized(CAngle::ThouDegrees(n[6]).Value()));
    // The turn comes before the shift, so its pivot lies in the definition's own coordinates.
    // Swapping the two steps would put the triangle elsewhere whenever the shift is not zero.
    if (turn.Value() != 0) triangle.RotateBy(turn, CPoint());
    triangle.ShiftBy(PackagePoint(0, 0));
    // The area is zero when the corners share an x or a y, as with n[0] equal to n[3]; such a
    // triangle has no solid.
    if (n[2] == n[5] || std::fabs(triangle.Area()) == 0) return;
    const int top = std::max(n[2], n[5]);
    AddToCompound(MakeShapePrism(triangle, top, top - std::min(n[2], n[5])));
}

void CGenerateOCC::AddDiskPrimitive(CComponent*, const CCompDefPrim* primitive) {
    const int* n = primitive->GetNumbers();
    if (n[3] <= 0) return;
    // OutlineFace reads its z from m_currentLevel and takes no level argument, so the disk's z is
    // lent to that member and the former value put back for whatever is built next.
    const int saved = m_currentLevel;
    m_currentLevel = n[2];
    AddShapeFace(CShape::Circle(PackagePoint(n[0], n[1]), n[3]), true);
    m_currentLevel = saved;
}

// Number 2 is the z of the sphere's centre, not of its lowest point.
void CGenerateOCC::AddSpherePrimitive(CComponent*, const CCompDefPrim* primitive) {
    const int* n = primitive->GetNumbers();
    const CPoint centre = PackagePoint(n[0], n[1]);
    AddSphereBody(n[3], centre.x, centre.y, n[2]);
}

void CGenerateOCC::AddSphereBody(int radius, int x, int y, int z) {
    if (radius <= 0) return;
    AddToCompound(
        BRepPrimAPI_MakeSphere(gp_Pnt(ToModelUnits(x), ToModelUnits(y), ToModelUnits(z)), ToModelUnits(radius)).Shape());
}

void CGenerateOCC::AddScrewPrimitive(CComponent* component, const CCompDefPrim* primitive) {
    const int* n = primitive->GetNumbers();
    AddPinPrimitive(component, n[0], n[1], n[2], n[5], n[3], true, false);
}

// The shift into the package's frame is done here once for both branches. Callers pass the
// definition's raw x and y, and the builders below must not shift them again.
void CGenerateOCC::AddPinPrimitive(CComponent*, int x, int y, int z, int height, int radius, bool rounded, bool cone) {
    const CPoint centre = PackagePoint(x, y);
    if (cone) {
        AddConeBody(radius, height, centre.x, centre.y, z, rounded);
        return;
    }
    TopoDS_Shape cylinder;
    MakePinCylinder(cylinder, radius, height, centre.x, centre.y, z, true, 0, rounded, false, true);
}

// Builds the cone at the origin with its base at z 0 and its tip at the given height, then moves
// it into place. A zero or negative radius or height gives nothing.
void CGenerateOCC::AddConeBody(int radius, int height, int x, int y, int z, bool ball) {
    if (radius <= 0 || height <= 0) return;
    const double r = ToModelUnits(radius);
    TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp::Origin(), gp::DZ()), r, 0, ToModelUnits(height)).Shape();
    // The ball is centred on the base, so it reaches a radius below it: with z 100 and radius 50
    // the body starts at 50.
    if (ball) cone = BRepAlgoAPI_Fuse(cone, BRepPrimAPI_MakeSphere(gp::Origin(), r).Shape()).Shape();
    gp_Trsf move;
    move.SetTranslation(gp_Vec(ToModelUnits(x), ToModelUnits(y), ToModelUnits(z)));
    // Location sets the placement outright rather than adding to it, which works because the shape
    // was built at the origin and has no placement to lose.
    cone.Location(TopLoc_Location(move));
    AddToCompound(cone);
}

void CGenerateOCC::AddPipePrimitive(CComponent*, const CCompDefPrim* primitive) {
    const int* n = primitive->GetNumbers();
    const CPoint centre = PackagePoint(n[0], n[1]);
    // The direction is stored in thousandths of a degree, so 90000 is a quarter turn;
    // MakePinCylinder is handed plain degrees.
    const CAngle direction(CAngle::Normalized(CAngle::ThouDegrees(n[5]).Value()));
    TopoDS_Shape pipe;
    MakePinCylinder(pipe, n[3], n[4], centre.x, centre.y, n[2], false, direction.Degrees(), n[6] != 0, false, true);
}

void CGenerateOCC::AddElbowPrimitive(CComponent*, const CCompDefPrim* primitive) {
    const int* n = primitive->GetNumbers();
    const CPoint start = PackagePoint(n[0], n[1]);
    // Numbers 3 to 5 are the signed run in x, y and z, and number 6 is the radius. The last
    // argument tells whether the run goes in x.
    AddElbowLegs(n[6], start.x, start.y, n[2], n[3], n[4], n[5], 0, n[3] != 0);
}

void CGenerateOCC::AddElbowLegs(int radius, int x, int y, int z, int dx, int dy, int dz, double angle, bool direction) {
    // The length of the level leg in plan: a run of 300 by 400 gives 500.
    const long long across = RoundHalfAway(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
    TopoDS_Shape leg;
    // The upright leg starts a radius away from z and ends a radius beyond z + dz, the height
    // given to the level leg. With radius 50, z 0 and dz 300 it spans 50 to 350; with z 500 and dz
    // -300 it spans 150 to 450.
    const int bottom = dz < 0 ? z + dz - radius : z + radius;
    MakePinCylinder(leg, radius, std::abs(dz), x, y, bottom, true, 0, false, false, true);
    // The run lies along x when it goes in x (the angle as given), else
    // along y (the quarter turn a horizontal cylinder gets by default).
    MakePinCylinder(leg, radius, static_cast<int>(across), x + dx / 2, y + dy / 2, z + dz, false, angle, false, direction,
                    true);
}

void CGenerateOCC::AddHexPrimitive(CComponent*, const CCompDefPrim* primitive) {
    const int* n = primitive->GetNumbers();
    const CPoint c = PackagePoint(n[0], n[1]);
    const int bottom = n[2];
    const int corner = n[3];
    const int height = n[4];
    if (corner <= 0 || height <= 0) return;
    const int top = bottom + height;
    // Half the width across the flats, the corner distance times the cosine of 30 degrees: a
    // corner distance of 1000 gives 866, with half being 500.
    const int flats = static_cast<int>(RoundHalfAway(corner * 0.866));
    const int half = corner / 2;
    CShape hexagon;
    // The corners are listed anticlockwise from the one at greatest y, so this outline needs no
    // call to AntiClockwise. Keep that order when changing them.
    hexagon.Start(CPoint(c.x, c.y + corner));
    hexagon.LineTo(CPoint(c.x - flats, c.y + half));
    hexagon.LineTo(CPoint(c.x - flats, c.y - half));
    hexagon.LineTo(CPoint(c.x, c.y - corner));
    hexagon.LineTo(CPoint(c.x + flats, c.y - half));
    hexagon.LineTo(CPoint(c.x + flats, c.y + half));
    hexagon.Close();
    AddToCompound(MakeShapePrism(hexagon, top, height));

    // Radius at which the end faces are split: flats of 866 give 707.
    const int inner = static_cast<int>(RoundHalfAway(flats / std::sqrt(1.5)));
    const int saved = m_currentLevel;
    for (const int level : {top, bottom}) {
        m_currentLevel = level;
        AddShapeFaceWithHole(CShape::Circle(c, corner), CShape::Circle(c, inner), true);
        // With corner 1000, a hole radius of 300 adds a ring from 707 in to 300, and 0 adds a full
        // disc of radius 707. A negative radius, or one of 707 or more, adds nothing inside the
        // first ring.
        if (n[5] > 0 && n[5] < inner)
            AddShapeFaceWithHole(CShape::Circle(c, inner), CShape::Circle(c, n[5]), true);
        else if (n[5] == 0)
            AddShapeFace(CShape::Circle(c, inner), true);
    }
    m_currentLevel = saved;
}

// Both outlines are made into faces at m_currentLevel, so they share a plane, and the inner one
// must lie inside the outer. If the inner face cannot be made, the outer is used without a hole.
void CGenerateOCC::AddShapeFaceWithHole(const CShape& outer, const CShape& inner, bool intoCompound) {
    const TopoDS_Shape outerFace = MakeShapeFace(outer);
    const TopoDS_Shape innerFace = MakeShapeFace(inner);
    if (outerFace.IsNull()) return;
    TopoDS_Shape piece = outerFace;
    if (!innerFace.IsNull()) {
        BRepBuilderAPI_MakeFace face(TopoDS::Face(outerFace));
        // A hole's wire has to run against the outer one. The inner face was built with the same
        // turn as the outer, hence the reversal.
        face.Add(TopoDS::Wire(BRepTools::OuterWire(TopoDS::Face(innerFace)).Reversed()));
        if (face.IsDone()) piece = face.Face();
    }
    // Extruding after the hole is in carries it through the thin solid, which rises from the
    // current level.
    if (m_options.solidWorks)
        piece = BRepPrimAPI_MakePrism(piece, gp_Vec(0, 0, kPrimitiveThinSolid), Standard_False, Standard_True).Shape();
    if (intoCompound) AddToCompound(piece);
}
