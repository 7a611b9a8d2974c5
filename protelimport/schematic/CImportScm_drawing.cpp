// The text schematic reader: drawn objects (arcs, lines, rectangles,
// polygons, polylines, ellipses, elliptical arcs and labels), read onto the
// page or into a symbol (a template or a library part's drawing), and the
// text frames of a sheet.
#include "protelimport/schematic/CImportScm.h"

#include "protelimport/entry/ImportHelpers.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CPredefinedShape.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/ScmItems.h"
#include "platform/pellan/PointFunctions.h"

#include <cmath>

namespace {

// The four numbers are shared by kind of record: arcs, ellipses and elliptical arcs report the
// first, lines and rectangles the second, polygons and polylines the third, labels and text frames
// the last.
constexpr UINT kIllegalArc = 21608;
constexpr UINT kIllegalLine = 21617;
constexpr UINT kIllegalPolygon = 21625;
constexpr UINT kIllegalText = 21628;

// The most points a polygon, polyline, wire or bus may list.
constexpr int kMaxPoints = 100000;

// Label texts that stand for a value of the sheet: an attribute by kind, or
// (kind 0) by the design attribute name.
struct SpecialName {
    // Compared with the whole label, ignoring case: ".title" matches, while ".TITLES" stays an
    // ordinary text.
    const char* text;
    // When not 0, this alone identifies the attribute, and name stays null and is not read.
    int kind;
    const char* name;
};
constexpr SpecialName kSpecialNames[] = {
    {".DATE", 16, nullptr},          {".TIME", 24, nullptr},         {".SHEETNUMBER", 27, nullptr},
    {".SHEETTOTAL", 28, nullptr},    {".TITLE", 14, nullptr},        {".REVISION", 43, nullptr},
    {".ORGANIZATION", 0, "Company"}, {".ADDRESS1", 0, "Address1"},   {".ADDRESS2", 0, "Address2"},
    {".ADDRESS3", 0, "Address3"},    {".ADDRESS4", 0, "Address4"},   {".DOCUMENTNUMBER", 0, "DocumentNumber"},
};

} // namespace

// The word list has to agree with the one in ReadShape. ReadPartBlock asks here first, so a word
// known just to ReadShape would be passed over in a symbol, and a word known just here would be
// accepted by ReadShape without drawing anything.
bool CImportScm::IsShapeKeyword(const CString& keyword) {
    for (const char* word : {"Arc", "Line", "Rectangle", "Polygon", "Polyline", "Ellipse", "EllipticalArc", "Label"})
        if (Is(keyword, word)) return true;
    return false;
}

// Steps past the keyword once for all records, so the methods called here start at their first
// field. A null target means the page; otherwise the shape goes into the target's drawing. An
// unknown keyword counts as success.
bool CImportScm::ReadShape(const CString& keyword, CBaseDesign* target) {
    Skip();
    if (Is(keyword, "Arc")) return ReadArc(target);
    if (Is(keyword, "Line")) return ReadLineRecord(target);
    if (Is(keyword, "Rectangle")) return ReadRectangle(target);
    if (Is(keyword, "Polygon")) return ReadPolygon(target);
    if (Is(keyword, "Polyline")) return ReadPolyline(target);
    if (Is(keyword, "Ellipse")) return ReadEllipse(target);
    if (Is(keyword, "EllipticalArc")) return ReadEllipticalArc(target);
    if (Is(keyword, "Label")) return ReadLabel(target);
    return true;
}

// With a target the page argument is passed as null, so the shape gets one owner: the target or
// the current page. The new item is returned for callers that want to change it further.
CDesignShape* CImportScm::AddFilledShape(CBaseDesign* target, const CShape& shape, const CLineStyle* style,
                                         unsigned colour, unsigned fillColour, bool filled) {
    CDesignShape* drawn = Items().AddShape(target, target ? nullptr : m_Page);
    // Assigning through the CShape base copies the outline alone; line style, colours and fill
    // flag belong to the drawn item and are set one by one afterwards.
    static_cast<CShape&>(*drawn) = shape;
    drawn->lineStyle = style;
    drawn->SetVisibility(colour);
    drawn->SetFillVisibility(fillColour);
    drawn->filled = filled;
    return drawn;
}

void CImportScm::AddShape(CBaseDesign* target, const CShape& shape, const CLineStyle* style, unsigned colour) {
    CDesignShape* drawn = Items().AddShape(target, target ? nullptr : m_Page);
    static_cast<CShape&>(*drawn) = shape;
    drawn->lineStyle = style;
    drawn->SetVisibility(colour);
}

// Reads a count and then that many points. A count of 0 succeeds with an empty list, which callers
// must handle. If a point fails, the list already has its full size but is partly unread, so its
// content must not be used after false.
bool CImportScm::ReadPoints(std::vector<CPoint>& points) {
    int count = 0;
    // The range is tested before the resize: a negative count would turn into a huge size in the
    // cast, and the upper limit bounds the memory a damaged file can ask for.
    if (!ReadInt(count) || count < 0 || count > kMaxPoints) return false;
    points.resize(static_cast<std::size_t>(count));
    for (CPoint& p : points)
        if (!ReadPoint(p)) return false;
    return true;
}

// Joins the points by straight lines in file order. No points give an empty shape, which spares
// the access to points[0]; a single point gives a start without a line.
CShape CImportScm::PointsOutline(const std::vector<CPoint>& points, bool closed) {
    CShape shape;
    if (points.empty()) return shape;
    shape.Start(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) shape.LineTo(points[i]);
    if (closed) shape.Close();
    return shape;
}

// The && chain is the field order of the record and stops at the first failure, so the fields
// after it keep their initial values. One field between the font style and the text is passed
// over.
bool CImportScm::ReadTextFields(TextFields& fields) {
    return ReadPoint(fields.at) && ReadOrientation(fields.orientation) && ReadColour(fields.colour) &&
           ReadFontStyle(fields.style) && Skip() && ReadText(fields.text);
}

// Builds the arc from centre, radius and two angles. Nothing is added to the drawing until all the
// fields have been read, so a damaged record leaves no partial shape.
bool CImportScm::ReadArc(CBaseDesign* target) {
    CPoint c;
    int r = 0, width = 0;
    CAngle start, end;
    unsigned colour = 0;
    if (!ReadPoint(c) || !ReadLength(r) || !ReadWidthCode(width) || !ReadArcAngle(start) || !ReadArcAngle(end) ||
        !ReadColour(colour)) {
        Error(kIllegalArc);
        return false;
    }
    CShape shape;
    // A full circle is made of two half turns, because a single arc would begin and end at the
    // same point. With centre (100, 50) and radius 20 it runs from (80, 50) to (120, 50) and back.
    if (end.Value() == CAngle::kFullTurn) {
        shape.Start(CPoint(c.x - r, c.y));
        shape.ArcTo(CPoint(c.x + r, c.y), CAngle::kHalfTurn);
        shape.ArcTo(CPoint(c.x - r, c.y), CAngle::kHalfTurn);
        shape.Close();
    } else {
        // Both ends come from the point at angle 0, which is r to the right of the centre, turned
        // about the centre by the normalized angle.
        const CPoint a = PointRotate(CPoint(c.x + r, c.y), c, start.AngleNormalize());
        const CPoint b = PointRotate(CPoint(c.x + r, c.y), c, end.AngleNormalize());
        shape.Start(a);
        shape.AddSegment(CSegment::ArcAbout(a, b, CLargePoint(c), true));
    }
    AddShape(target, shape, m_LineStyles[width], colour);
    return true;
}

bool CImportScm::ReadLineRecord(CBaseDesign* target) {
    CPoint a, b;
    int width = 0;
    unsigned colour = 0;
    // A field between the width and the colour is passed over; the rectangle has one at another
    // place, after its two colours.
    if (!ReadPoint(a) || !ReadPoint(b) || !ReadWidthCode(width) || !Skip() || !ReadColour(colour)) {
        Error(kIllegalLine);
        return false;
    }
    CShape shape;
    shape.Start(a);
    shape.LineTo(b);
    AddShape(target, shape, m_LineStyles[width], colour);
    return true;
}

bool CImportScm::ReadRectangle(CBaseDesign* target) {
    CPoint a, b;
    int width = 0;
    unsigned colour = 0, fill = 0;
    bool filled = false;
    if (!ReadPoint(a) || !ReadPoint(b) || !ReadWidthCode(width) || !ReadColour(colour) || !ReadColour(fill) ||
        !Skip() || !ReadFlag(filled)) {
        Error(kIllegalLine);
        return false;
    }
    const CShape shape{CBox(a, b)};
    AddFilledShape(target, shape, m_LineStyles[width], colour, fill, filled);
    return true;
}

// Unlike the rectangle, the polygon has its fill flag straight after the colours, and the point
// list comes last because its length varies.
bool CImportScm::ReadPolygon(CBaseDesign* target) {
    int width = 0;
    unsigned colour = 0, fill = 0;
    bool filled = false;
    std::vector<CPoint> points;
    if (!ReadWidthCode(width) || !ReadColour(colour) || !ReadColour(fill) || !ReadFlag(filled) || !Skip() ||
        !ReadPoints(points)) {
        Error(kIllegalPolygon);
        return false;
    }
    // A list without points is a valid record, so reading goes on; there is just nothing to draw.
    if (points.empty()) return true;
    AddFilledShape(target, PointsOutline(points, true), m_LineStyles[width], colour, fill, filled);
    return true;
}

// Differs from the polygon in three ways: the outline stays open, there is no fill, and the line
// style is looked up from width and style code together instead of from the width table.
bool CImportScm::ReadPolyline(CBaseDesign* target) {
    int width = 0, style = 0;
    unsigned colour = 0;
    std::vector<CPoint> points;
    if (!ReadWidthCode(width) || !ReadInt(style) || !ReadColour(colour) || !Skip() || !ReadPoints(points)) {
        Error(kIllegalPolygon);
        return false;
    }
    if (points.empty()) return true;
    // A style code the file format does not know draws solid.
    AddShape(target, PointsOutline(points, false), FindLineStyleByCodes(width, style >= 0 && style <= 2 ? style : 0),
             colour);
    return true;
}

bool CImportScm::ReadEllipse(CBaseDesign* target) {
    CPoint c;
    int a = 0, b = 0, width = 0;
    unsigned colour = 0, fill = 0;
    bool filled = false;
    if (!ReadPoint(c) || !ReadLength(a) || !ReadLength(b) || !ReadWidthCode(width) || !ReadColour(colour) ||
        !ReadColour(fill) || !ReadFlag(filled)) {
        Error(kIllegalArc);
        return false;
    }
    CPredefinedShape ellipse;
    // The radii are doubled because the predefined shape takes full extents, b before a. Radii of
    // 100 and 50 are passed as 100, then 200.
    ellipse.Set(kEllipse, 2L * b, 2L * a, 0, true);
    // An ellipse that comes out empty is left out without an error. The test stands before the
    // shift, as an empty shape has nothing to move.
    if (ellipse.IsEmpty()) return true;
    // The shape was made without knowing the centre, so it is moved there now.
    ellipse.ShiftBy(c);
    AddFilledShape(target, ellipse, m_LineStyles[width], colour, fill, filled);
    return true;
}

// Equal radii take the circle branch, where the ends are exact rotations about the centre. Unequal
// radii need the ends computed on the ellipse.
bool CImportScm::ReadEllipticalArc(CBaseDesign* target) {
    CPoint c;
    int a = 0, b = 0, width = 0;
    CAngle start, end;
    unsigned colour = 0;
    if (!ReadPoint(c) || !ReadLength(a) || !ReadLength(b) || !ReadWidthCode(width) || !ReadRotation(start) ||
        !ReadRotation(end) || !ReadColour(colour)) {
        Error(kIllegalArc);
        return false;
    }
    CShape shape;
    if (a == b) {
        // Both angles 0 mean the whole circle here. A radius of 0 or less then draws nothing and
        // still counts as read.
        if (start.Value() == 0 && end.Value() == 0) {
            if (a <= 0) return true;
            shape = CShape::Circle(c, a);
        } else {
            const CPoint p = PointRotate(CPoint(c.x + a, c.y), c, start);
            const CPoint q = PointRotate(CPoint(c.x + a, c.y), c, end);
            shape.Start(p);
            shape.AddSegment(CSegment::ArcAbout(p, q, CLargePoint(c), true));
        }
    } else {
        // The point of the ellipse in the direction of the angle: the
        // parameter's quadrant is the angle's, and a zero radius puts it on
        // an axis without dividing by it.
        auto onEllipse = [&](const CAngle& t) {
            // Turns the direction angle into the ellipse's parameter. With a = 200, b = 100 and t
            // = 45 degrees, u is atan2(2, 1), about 63.4 degrees, and the offset rounds to (89,
            // 89), which does lie at 45 degrees. Using t itself as the parameter would give (141,
            // 71).
            const double u = std::atan2(a * std::sin(t.Radians()), b * std::cos(t.Radians()));
            return CPoint(c.x + protel::Round(a * std::cos(u)), c.y + protel::Round(b * std::sin(u)));
        };
        const CPoint p = onEllipse(start);
        const CPoint q = onEllipse(end);
        shape.Start(p);
        shape.AddSegment(CSegment::ArcAbout(p, q, CLargePoint(c), true));
    }
    AddShape(target, shape, m_LineStyles[width], colour);
    return true;
}

// A label that names a sheet value becomes a value position, which shows the attribute itself;
// other labels become plain text. Empty labels are dropped after a successful read.
bool CImportScm::ReadLabel(CBaseDesign* target) {
    TextFields fields;
    if (!ReadTextFields(fields)) {
        Error(kIllegalText);
        return false;
    }
    const CString& text = fields.text;
    const CPoint& at = fields.at;
    CTextStyle* style = fields.style;
    if (text.IsEmpty()) return true;
    const CAngle angle = Quarters(fields.orientation);
    if (text[0] == '.') {
        for (const SpecialName& special : kSpecialNames) {
            if (text.CompareNoCase(special.text) != 0) continue;
            const CAttributeName* name =
                special.kind ? m_Design->FindAttributeName(special.kind) : m_Design->FindAttributeName(special.name);
            // A target that is not null is taken to be a CSymbol without a check, so ReadShape
            // must not be given another kind of design object for labels.
            CValuePositions* positions = target ? &static_cast<CSymbol*>(target)->ValuePositions()
                                                : (m_Page ? &m_Page->ValuePositions() : nullptr);
            // Without the attribute name or a place to hold the value, the loop is left and the
            // label is drawn below as ordinary text, so it does not vanish.
            if (!name || !positions) break;
            CValuePosition v;
            v.kind = special.kind;
            if (!special.kind) v.name = name->GetName();
            v.position = at;
            v.style = style;
            v.angle = angle;
            positions->Append(v);
            return true;
        }
    }
    // The item form takes no text argument, which is why the text is assigned again below for both
    // forms. The label's own colour is applied to page texts alone.
    CScmText* added = target ? Items().AddItemText(target, 0, at, style, angle.Value())
                             : Items().AddText(text, at, style, m_Page);
    added->text = text;
    added->angle = angle.Value();
    added->SetScope(m_Page);
    if (!target) added->SetVisibility(fields.colour);
    return true;
}

// Reads the header, then the raw lines up to "End", and draws the frame with the text centred in
// it. The end of the file closes the text as "End" does.
bool CImportScm::ReadTextFrame() {
    CPoint a, b;
    int width = 0, alignment = 0;
    unsigned colour = 0, textColour = 0;
    CTextStyle* style = nullptr;
    if (!ReadPoint(a) || !ReadPoint(b) || !ReadWidthCode(width) || !ReadColour(colour) || !Skip() ||
        !ReadColour(textColour) || !ReadFontStyle(style) || !Skip(2) || !ReadInt(alignment)) {
        Error(kIllegalText);
        return false;
    }
    CImportReader* reader = GetReader();
    // The line after the header is not part of the text.
    reader->VeryNextLine();
    CString text;
    bool first = true;
    while (reader->VeryNextLine()) {
        if (Is(Keyword(), "End")) break;
        // The separator depends on the flag and not on the text being empty, so leading blank
        // lines survive: a blank line followed by "A" gives a line break and then "A".
        if (!first) text += "\r\n";
        text += ReadLine();
        first = false;
    }
    const CBox box(a, b);
    if (!text.IsEmpty()) {
        // The text starts at the origin, so that the extents measured below are offsets from its
        // position and can be subtracted directly.
        CScmText* added = Items().AddText(text, CPoint(), style, m_Page);
        added->SetVisibility(textColour);
        added->verticalAlignment = 4;
        // The file's codes 0, 1 and 2 become 2, 0 and 1. Another code leaves the text's initial
        // alignment. This is settled before the extents are measured, since they may depend on it.
        if (alignment == 0) added->alignment = 2;
        else if (alignment == 1) added->alignment = 0;
        else if (alignment == 2) added->alignment = 1;
        const CBox extents = added->GetBasicExtents();
        // Puts the middle of the extents on the middle of the box. With a box from 0 to 1000 and
        // extents from 0 to 400, x becomes 500 - 200 = 300. The sums are made in long long, as two
        // large int coordinates could overflow.
        added->position = CPoint(static_cast<int>((static_cast<long long>(box.left) + box.right) / 2 -
                                                  (static_cast<long long>(extents.left) + extents.right) / 2),
                                 static_cast<int>((static_cast<long long>(box.bottom) + box.top) / 2 -
                                                  (static_cast<long long>(extents.bottom) + extents.top) / 2));
    }
    // The frame is drawn even when the text is empty. It has no fill.
    AddShape(nullptr, CShape(box), m_LineStyles[width], colour);
    return true;
}
