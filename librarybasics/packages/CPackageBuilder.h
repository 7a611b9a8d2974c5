#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "librarybasics/packages/CCompPackageDef.h"
#include "platform/pellan/CBox.h"
#include "platform/pellan/CPoint.h"

#include <initializer_list>

class CArea;
class CComponent;
class CConnectPoint;
class CDesign;
class CLayerShape;
class CPad;
class CShape;
class CSymbol;
struct CLayerClass;

// The horizontal run of a bent lead from its pad to the body, and the side
// of the body the pad lies on (degrees: 0 right, 90 top, 180 left, 270
// bottom; -90 for none).
struct CPinOffset {
    int dx = 0;
    int dy = 0;
    int angle = 0;
};

// Builds the primitives of a generated package body: what the family
// generators read of a component's footprint, and the bodies, pins and
// mounting posts they share. One builder serves one generator run on one
// definition; every primitive is appended to the definition in the order it
// is made. Lengths are database units (100000 per millimetre).
class CADDLESTONE_API CPackageBuilder {
public:
    // Pin direction codes of CalcPinOffset: pins above and below the body,
    // and pins left and right of it.
    enum EPinSide { kTopBottom = 1, kLeftRight = 2 };

    // The footprint is the symbol of the component's first symbol instance
    // (null when there is none); the component layer class is read from the
    // settings.
    CPackageBuilder(CCompPackageDef& def, CComponent* component);

    CSymbol* Footprint() const { return m_footprint; }
    const CLayerClass* LayerClass() const { return m_layerClass; }

    // Inputs read from the footprint.
    // The layer class named by the settings in the design; null for none.
    static CLayerClass* GetLayerClass(CDesign* design);
    // A drawing shape counts when there is no layer class or it lies on a
    // layer of the class.
    static bool MatchesLayerClass(const CLayerShape& shape, const CLayerClass* layerClass);
    // The box of the drawing shapes of the class about the centre of the
    // footprint's basic extents; the basic extents when none counts.
    static CBox GetExtents(const CSymbol& footprint, const CLayerClass* layerClass);
    // Whether the box covers more than 90 % of the design's boards.
    static bool TooLarge(const CBox& box, const CDesign* design);
    // A circle of a radius below 1 mm.
    static bool IsSmallCircle(const CShape& shape);
    // The pad's basic extents: the box of its placed outline.
    static CBox PadExtents(const CConnectPoint& pad);
    // Pads "1" and "2", else the first and second pad; null where missing.
    void FirstTwoPads(CPad*& first, CPad*& second) const;
    // Pads "1" and "2" only.
    CPad* FindPad(const char* name) const;

    // Bodies. AddShapeBody answers the footprint extents in every case.
    CBox AddShapeBody(bool always);
    void AddShape(const CShape& outline, const CArea* area);
    void AddBox(const CBox& box);
    void AddBoxSides(const CBox& box, int wall);
    // A Box primitive from the box, from z1 to z2.
    CCompDefPrim* AddPrimitive(const int* colour, const CBox& box, int z1, int z2, int material);
    // Any other primitive, numbers from [0] on (the rest 0).
    CCompDefPrim* AddPrimitive(int type, const int* colour, int material, std::initializer_list<int> numbers);

    // Pins and posts.
    void AddPin(const CPad& pad, int length, const CBox& body, int top);
    void AddWirePin(const CConnectPoint& pad, int length);
    void AddSquarePin(const CConnectPoint& pad, int length);
    void AddSolderBall(const CConnectPoint& pad);
    void AddDilPin(const CConnectPoint& pad, int length, const CBox& body, int top, int side);
    void AddBoxPin(const CConnectPoint& pad, const CBox& body, int top);
    void AddBentWirePin(const CConnectPoint& pad, int length, const CBox& body, int side, int diameter);
    void AddMount(const CConnectPoint& point);
    // The pads in footprint order: those past the signal pads get posts,
    // the others pins; then, with holes, posts on the mounting holes.
    void AddPinsAndMounts(int length, const CBox& body, int top, bool holes);

    // Where a bent lead runs for a pin at (x, y) beside the body; quad
    // packages (style 3) only give the side, from the body's corners.
    static CPinOffset CalcPinOffset(int x, int y, const CBox& body, int side, int style);
    // kTopBottom when the pin lies above or below the body, else kLeftRight.
    static int GetPinOrient(const CPoint& pin, const CBox& body);

    // The family generators (CPackageBuilder_*.cpp). Each names the
    // definition after the footprint; all but Shape and Quad first discard
    // the old primitives. Nothing without a footprint.
    void GenerateShape();
    void GenerateBox();
    void GenerateQuad();
    void GenerateBead();
    void GenerateChip();
    void GenerateAxial();
    void GenerateMelf();
    void GenerateCan();
    void GenerateLed();
    // DIL, DILSwitch and LEDdisplay.
    void GenerateDil();

    // Integer halves and centres of lengths that may be far apart.
    static int Half(long long value) { return static_cast<int>(value / 2); }
    static CPoint Centre(const CBox& box) {
        return CPoint(Half(static_cast<long long>(box.left) + box.right), Half(static_cast<long long>(box.bottom) + box.top));
    }

    // Materials of pins and posts, and of bodies.
    static constexpr int kMetal = 0;
    static constexpr int kPlastic = 1;
    // Lengths in database units.
    static constexpr int kMm = 100000;
    static constexpr int MmHundredths(int hundredths) { return hundredths * (kMm / 100); }

private:
    // Names the definition after the footprint; discards the primitives
    // first when asked.
    void Begin(bool discard);
    // The radius of the body of round packages: of the largest drawing
    // outline that begins with an arc, else half the extents' width.
    int RoundBodyRadius(const CBox& extents) const;
    // Begin for a can or LED: its radius and the centre of the extents;
    // false for a footprint of nothing.
    bool BeginRoundBody(int& radius, CPoint& centre);
    // The box of the largest drawing shape of the class; the extents when
    // there is none.
    CBox LargestShapeBox() const;
    // The pin length of the round and DIL families: standoff + 2 mm for 0.
    int LeadLength() const;
    // Wire pins of the lead length on every pad.
    void AddPinsAsWires();
    // The DIL family's pieces.
    void AddDilNotch(CBox& body, int orient);
    void AddDigit(const CBox& body, int orient);
    void AddSwitchTop(const CBox& body, int orient, int signalPads, int lift);
    void AddAxialStripe(const CPoint& centre, int radius, int length, bool horizontal);
    void AddCanStripe(const CPoint& centre, int radius, int innerRadius);

    CCompPackageDef& m_def;
    CComponent* m_component;
    CSymbol* m_footprint = nullptr;
    CDesign* m_design = nullptr;
    CLayerClass* m_layerClass = nullptr;
};
