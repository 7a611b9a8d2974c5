#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/corlow/CShape.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Colours.h"
#include "platform/pellan/CPoint.h"

// One solid primitive of a package body. Lengths are database units
// (100000 per millimetre), x and y in the footprint's coordinates, z upward
// from the board; rotations in thousandths of a degree. The meaning of the
// ten numbers depends on the type:
//   Box     x1, y1, bottom z, x2, y2, top z
//   Stack   centre x, centre y, bottom z, radius, height, rounded end (0/1)
//   Cone    centre x, centre y, base z, base radius, height, end flag (0/1)
//   Pipe    centre x, centre y, axis z, radius, length, rotation about the
//           vertical (0: along y, 90000: along x), rounded ends (0/1)
//   Sphere  centre x, centre y, centre z, radius
//   Hex     centre x, centre y, bottom z, corner radius, height, hole radius
//   Disk    centre x, centre y, z, radius, hole radius
//   Elbow   foot x, foot y, foot z, run in x, run in y, rise, wire radius
//   Shape   bottom z, thickness (the outline is the shape, anticlockwise)
//   Screw   centre x, centre y, bottom z, radius, -, length
//   Prism   x1, y1, bottom z, x2, y2, top z, rotation about the origin
//           (a right triangle (x1, y1), (x2, y2), (x1, y2) extruded)
// Unused numbers are 0.
class CADDLESTONE_API CCompDefPrim : public CObject {
public:
    enum EType { eBox, eStack, ePipe, eSphere, eQuad, eHex, eCone, eDisk, eElbow, eShape, eScrew, ePrism };
    static constexpr int kNumbers = 10;

    CCompDefPrim();
    CCompDefPrim(int type, const int* colour, int material, int n0, int n1, int n2, int n3, int n4, int n5, int n6,
                 int n7, int n8, int n9);
    CCompDefPrim(const CCompDefPrim& other);
    CCompDefPrim& operator=(const CCompDefPrim& other);
    ~CCompDefPrim() override;

    int GetType() const { return m_type; }
    const int* GetNumbers() const { return m_numbers; }
    const int* GetColour() const { return m_colour; }
    COLORREF GetColourRef() const { return RGB(m_colour[0], m_colour[1], m_colour[2]); }
    int GetMaterial() const { return m_material; }
    const CString& GetName() const { return m_name; }
    const CShape& GetShape() const { return m_shape; }
    bool GetSelected() const { return m_selected; }
    CString GetTypeName() const { return GetTypeName(m_type); }

    void SetType(int type) { m_type = type; }
    void SetMaterial(int material) { m_material = material; }
    void SetName(const CString& name) { m_name = name; }
    void SetColour(COLORREF colour);
    void SetSelected(bool selected) { m_selected = selected; }
    // Ignored unless 0 <= index <= 9; values beyond 32 bits are cut to them.
    void SetNumber(int index, long value);
    // Copies the outline, turned anticlockwise when it runs clockwise.
    void SetShape(const CShape& shape);
    // Grows the outline by d with round corners (shrinks it for a negative
    // d, dropping the loops that corners closing leave); 0 changes nothing.
    void GrowShape(int d);
    // A Shape moves its outline; every other type moves [0] and [1], a Box
    // also [3] and [4].
    void ShiftBy(const CPoint& d);

    static int NumTypes() { return 12; }
    // "?" for a value that is no type.
    static CString GetTypeName(int type);
    // False for Quad and Screw, which have no solid of their own.
    static bool IsTypeImplemented(int type);

private:
    int m_colour[3] = {0, 0, 0};
    int m_material = 0;
    CString m_name;
    int m_numbers[kNumbers] = {};
    bool m_selected = false;
    CShape m_shape;
    int m_type = eBox;
};
