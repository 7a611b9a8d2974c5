#include "librarybasics/packages/CCompDefPrim.h"

#include "platform/corlow/CSegment.h"

namespace {

// The outline moved by d; arcs keep their sweep, full circles their centre.
CShape Shifted(const CShape& shape, const CPoint& d) {
    CShape moved;
    moved.SetWidth(shape.GetWidth());
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) {
        if (s->IsArc()) {
            CLargePoint centre(s->Centre().x + d.x, s->Centre().y + d.y);
            moved.AddSegment(s->Start() == s->End()
                                 ? CSegment::Circle(centre, s->Start() + d, s->IsAntiClockwise())
                                 : CSegment::ArcAbout(s->Start() + d, s->End() + d, centre, s->IsAntiClockwise()));
        } else {
            moved.AddSegment(CSegment(s->Start() + d, s->End() + d, 0));
        }
    }
    moved.SetClosed(shape.IsClosed());
    return moved;
}

} // namespace

CCompDefPrim::CCompDefPrim() = default;

CCompDefPrim::CCompDefPrim(int type, const int* colour, int material, int n0, int n1, int n2, int n3, int n4, int n5,
                           int n6, int n7, int n8, int n9)
    : m_material(material), m_numbers{n0, n1, n2, n3, n4, n5, n6, n7, n8, n9}, m_type(type) {
    if (colour) {
        for (int i = 0; i < 3; ++i) m_colour[i] = colour[i];
    }
}

CCompDefPrim::CCompDefPrim(const CCompDefPrim& other) : CObject() {
    *this = other;
}

CCompDefPrim& CCompDefPrim::operator=(const CCompDefPrim& other) {
    if (this == &other) return *this;
    for (int i = 0; i < 3; ++i) m_colour[i] = other.m_colour[i];
    m_material = other.m_material;
    m_name = other.m_name;
    for (int i = 0; i < kNumbers; ++i) m_numbers[i] = other.m_numbers[i];
    m_selected = other.m_selected;
    m_shape = other.m_shape;
    m_type = other.m_type;
    return *this;
}

CCompDefPrim::~CCompDefPrim() = default;

void CCompDefPrim::SetColour(COLORREF colour) {
    m_colour[0] = GetRValue(colour);
    m_colour[1] = GetGValue(colour);
    m_colour[2] = GetBValue(colour);
}

void CCompDefPrim::SetNumber(int index, long value) {
    if (index < 0 || index >= kNumbers) return;
    m_numbers[index] = static_cast<int>(value);
}

void CCompDefPrim::SetShape(const CShape& shape) {
    m_shape = shape;
    if (m_shape.IsEmpty() || m_shape.Area() >= 0) return;
    // Turned round, with its arcs made anew from their ends and centres as a
    // file gives them, so that an outline read back is the outline written.
    // An outline without area, or one whose arcs do not lie on their circles
    // so that turning it gives no anticlockwise outline, stays as it was.
    CShape reversed(shape);
    reversed.Reverse();
    reversed = Shifted(reversed, CPoint(0, 0));
    if (reversed.Area() > 0) m_shape = reversed;
}

void CCompDefPrim::GrowShape(int d) {
    if (d == 0 || m_shape.IsEmpty()) return;
    // Grown as it runs: segments move outwards (arcs stay concentric),
    // corners that open get round joins. A shrink leaves loops where
    // corners closed; only the outline running the outline's own way stays.
    const bool anticlockwise = m_shape.IsAntiClockwise();
    m_shape.Grow(d, 3);
    if (m_shape.IsClosed()) {
        m_shape.RemoveSelfIntersections(anticlockwise, nullptr);
        m_shape.Tidy(true, true, true);
    }
}

void CCompDefPrim::ShiftBy(const CPoint& d) {
    if (m_type == eShape) {
        m_shape = Shifted(m_shape, d);
        return;
    }
    m_numbers[0] += d.x;
    m_numbers[1] += d.y;
    if (m_type == eBox) {
        m_numbers[3] += d.x;
        m_numbers[4] += d.y;
    }
}

CString CCompDefPrim::GetTypeName(int type) {
    static const char* const kNames[] = {"Box", "Stack", "Pipe",  "Sphere", "Quad",  "Hex",
                                         "Cone", "Disk", "Elbow", "Shape",  "Screw", "Prism"};
    return type >= 0 && type < NumTypes() ? kNames[type] : "?";
}

bool CCompDefPrim::IsTypeImplemented(int type) {
    return type != eQuad && type != eScrew;
}
