// The record schematic reader: drawing records (lines, polygons, circles,
// arcs, ellipses, rectangles, IEEE marks and bitmaps). Owned ones draw into
// their owner's symbol in the first pass, free ones onto the page in the
// second.
#include "protelimport/schematic/CImportScmV5.h"

#include "protelimport/entry/CComponentInfo.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPredefinedShape.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignBitmaps.h"
#include "platform/corlow/ScmItems.h"
#include "platform/halmoor/CAddBitmap.h"
#include "platform/pellan/PointFunctions.h"
#include "platform/mfc/WindowsPath.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Halves go away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3, and mirrored drawings
// keep mirrored sizes. The clamp comes before the cast because converting a double outside the int
// range is undefined in C++.
int RoundAway(double v) {
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return static_cast<int>(std::clamp(r, -2147483647.0, 2147483647.0));
}

CPoint Add(const CPoint& p, int dx, int dy) {
    return CPoint(p.x + dx, p.y + dy);
}

} // namespace

// A tenth of the length unit, rounded and never below 1. A unit of 254 gives 25. The lower bound
// matters to ReadRoundRectangle, which divides by twice this value.
int CImportScmV5::Thou() const {
    return std::max(1, RoundAway(m_LengthUnit / 10.0));
}

// Reads every key of a drawing record into one DrawKeys, whatever the record's kind; each caller
// then uses the fields that apply to it. On success lineWidth lies in 0 to 3, and callers index
// m_LineStyles with it unchecked, so that range test must stay.
bool CImportScmV5::ReadDrawKeys(DrawKeys& keys, bool owned) {
    m_SkipOwnedParameters = false;
    bool bad = false;
    // Owner errors are kept apart from point errors because a bad owner key only fails the record
    // when the caller asked for an owned one.
    bool badOwner = false;
    bool failed = false;
    CString key, ignored;
    while (NextKey(key)) {
        if (ReadOwnerKey(key, keys.owner, badOwner) || ReadPointKey(key, keys.points, bad)) continue;
        // The same helper serves both points; the third argument switches it from the location
        // keys to the CORNER ones.
        if (ReadLocationKey(key, keys.location) || ReadLocationKey(key, keys.corner, "CORNER")) continue;
        int value = 0;
        if (key.CompareNoCase("COLOR") == 0) {
            ReadInt(value);
            // Only the low 24 bits are kept, so anything a record carries above them, a sign
            // included, is dropped.
            keys.colour = static_cast<unsigned>(value) & 0xffffff;
        } else if (key.CompareNoCase("AREACOLOR") == 0) {
            ReadInt(value);
            keys.areaColour = static_cast<unsigned>(value) & 0xffffff;
        } else if (key.CompareNoCase("LINEWIDTH") == 0) {
            ReadInt(keys.lineWidth);
        } else if (key.CompareNoCase("LINEWIDTH_FRAC") == 0) {
            AddFraction(keys.lineWidth);
        } else if (key.CompareNoCase("LINESTYLE") == 0) {
            ReadInt(keys.lineStyle);
        } else if (key.CompareNoCase("ISSOLID") == 0) {
            // A boolean that cannot be read ends the loop at once, whereas bad points and owners
            // are only noted and judged after the last key.
            failed = failed || !ReadBool(keys.solid);
        } else if (key.CompareNoCase("RADIUS") == 0) {
            ReadLength(keys.radius);
        } else if (key.CompareNoCase("RADIUS_FRAC") == 0) {
            // A _FRAC key works on the same field as its main key; the fraction has no field of
            // its own.
            AddFraction(keys.radius);
        } else if (key.CompareNoCase("SECONDARYRADIUS") == 0) {
            ReadLength(keys.secondaryRadius);
        } else if (key.CompareNoCase("SECONDARYRADIUS_FRAC") == 0) {
            AddFraction(keys.secondaryRadius);
        } else if (key.CompareNoCase("CORNERXRADIUS") == 0) {
            ReadLength(keys.cornerXRadius);
        } else if (key.CompareNoCase("CORNERYRADIUS") == 0) {
            ReadLength(keys.cornerYRadius);
        } else if (key.CompareNoCase("STARTANGLE") == 0) {
            ReadRotation(keys.startAngle);
        } else if (key.CompareNoCase("ENDANGLE") == 0) {
            ReadRotation(keys.endAngle);
        } else if (key.CompareNoCase("ORIENTATION") == 0) {
            ReadInt(keys.orientation);
        } else if (key.CompareNoCase("SYMBOL") == 0) {
            ReadInt(keys.symbol);
        } else if (key.CompareNoCase("SCALEFACTOR") == 0) {
            ReadDouble(keys.scale);
        } else if (key.CompareNoCase("FILENAME") == 0) {
            ReadString(keys.fileName);
        } else {
            // Unknown keys still have their value read, so a record with extra keys is accepted.
            ReadString(ignored);
        }
        if (failed) break;
    }
    // A width code selects one of the four line styles.
    if (failed || bad || (owned && badOwner) || keys.lineWidth < 0 || keys.lineWidth > 3) return Fail();
    return true;
}

// False means a malformed record. True does not mean there is something to draw: callers must also
// test target.take, and return true themselves when it is not set so that the import goes on. A
// set target.symbol means an owned drawing, a null one a drawing for the page.
bool CImportScmV5::ReadDrawing(DrawKeys& keys, DrawTarget& target) {
    if (!ReadDrawKeys(keys)) return false;
    target = ResolveOwner(keys.owner);
    // Only positions are moved into the owner's frame. Radii and angles stay as read, and free
    // drawings keep their page coordinates.
    if (target.take && target.symbol) {
        // An owned record's points are the owner's.
        keys.location = ToOwnerPoint(keys.owner.index, keys.location);
        keys.corner = ToOwnerPoint(keys.owner.index, keys.corner);
        for (std::size_t i = 0; i < keys.points.x.size(); ++i) {
            const CPoint p = ToOwnerPoint(keys.owner.index, CPoint(keys.points.x[i], keys.points.y[i]));
            keys.points.x[i] = p.x;
            keys.points.y[i] = p.y;
        }
    }
    return true;
}

// Takes finished geometry and creates the item that holds it. A null symbol puts the item on
// m_Page; otherwise the page argument is null, so an item is never given both. The shape must
// already be in the coordinates of its target, as ReadDrawing leaves them.
void CImportScmV5::AddDrawing(CSymbol* symbol, const CShape& shape, const CLineStyle* style, unsigned colour,
                              bool filled, const unsigned* fillColour) {
    CDesignShape* drawn = Items().AddShape(symbol, symbol ? nullptr : m_Page);
    // Assigning through the base type replaces only the geometry and leaves the item's other
    // fields as AddShape set them. It also lets callers pass a CPredefinedShape.
    static_cast<CShape&>(*drawn) = shape;
    drawn->lineStyle = style;
    drawn->SetVisibility(colour);
    drawn->filled = filled;
    // A null fill colour leaves the item's fill visibility as it was created. Lines, arcs and
    // polygons pass null; ellipses and rectangles pass their area colour.
    if (fillColour) drawn->SetFillVisibility(*fillColour);
}

// Draws symbol codes 1 (a circle) and 11 (a triangle). Other codes are accepted and skipped, so
// they do not stop the import.
bool CImportScmV5::ReadIeeeSymbol() {
    DrawKeys keys;
    DrawTarget target;
    if (!ReadDrawing(keys, target)) return false;
    if (!target.take) return true;
    const CPoint at = keys.location;
    // The size is eight thou times the record's scale. With a thou of 25 and a scale of 1, f is
    // 200: a circle of radius 100, or a triangle 200 high and 200 wide.
    const int f = RoundAway(8.0 * Thou() * keys.scale);
    CShape shape;
    if (keys.symbol == 1) {
        // Integer halving turns an f of 1 into radius 0, so the test is on the halved value; a
        // zero or negative scale ends here too.
        if (f / 2 <= 0) return true;
        shape = CShape::Circle(at, f / 2);
    } else if (keys.symbol == 11) {
        // The triangle has an upright side from the location to f above it and its tip at (f, f /
        // 2). That is its position at orientation 0.
        shape.Start(at);
        shape.LineTo(Add(at, 0, f));
        shape.LineTo(Add(at, f, f / 2));
        shape.Close();
        // The orientation counts quarter turns about the location. The product is formed in 64
        // bits because a large count read from the record could overflow an int before it is
        // normalised.
        if (keys.orientation != 0)
            shape.RotateBy(CAngle(CAngle::Normalized(static_cast<long long>(keys.orientation) * CAngle::kQuarterTurn)),
                           at);
    } else {
        return true;
    }
    AddDrawing(target.symbol, shape, Items().FindLineStyle(0, 0), keys.colour, false, nullptr);
    return true;
}

// Joins the points in record order and leaves the shape open; closing it is the caller's choice.
// Returns false for an empty list. One point is enough to succeed and gives a shape with a start
// and no segment. The x and y lists must have equal length, as the loop is bounded by x alone.
bool CImportScmV5::PointsShape(const PointList& points, CShape& shape) {
    if (points.x.empty()) return false;
    shape.Start(CPoint(points.x[0], points.y[0]));
    for (std::size_t i = 1; i < points.x.size(); ++i) shape.LineTo(CPoint(points.x[i], points.y[i]));
    return true;
}

// Serves open and closed point lists alike. A record without points is accepted and draws nothing,
// and an open line is never filled, even if its record says it is solid.
bool CImportScmV5::ReadPolyline(bool closed) {
    DrawKeys keys;
    DrawTarget target;
    if (!ReadDrawing(keys, target)) return false;
    if (!target.take) return true;
    CShape shape;
    if (!PointsShape(keys.points, shape)) return true;
    if (closed) shape.Close();
    // A line style outside 0 to 2 falls back to 0, unlike a line width out of range, which has
    // already failed the record in ReadDrawKeys.
    const int styleCode = keys.lineStyle >= 0 && keys.lineStyle <= 2 ? keys.lineStyle : 0;
    AddDrawing(target.symbol, shape, FindLineStyleByCodes(keys.lineWidth, styleCode), keys.colour,
               closed && keys.solid, nullptr);
    return true;
}

bool CImportScmV5::ReadEllipse() {
    DrawKeys keys;
    DrawTarget target;
    if (!ReadDrawing(keys, target)) return false;
    if (!target.take) return true;
    const CPoint centre = keys.location;
    CPredefinedShape ellipse;
    // The ellipse is given by its doubled radii, the secondary one first, and is moved to its
    // centre afterwards. ReadEllipticalArc builds its whole ellipse in the same order, so a change
    // here belongs there too.
    ellipse.Set(kEllipse, 2L * keys.secondaryRadius, 2L * keys.radius, 0, true);
    // An empty ellipse is skipped without failing the record.
    if (ellipse.IsEmpty()) return true;
    ellipse.ShiftBy(centre);
    AddDrawing(target.symbol, ellipse, m_LineStyles[keys.lineWidth], keys.colour, keys.solid, &keys.areaColour);
    return true;
}

bool CImportScmV5::ReadRoundRectangle() {
    DrawKeys keys;
    DrawTarget target;
    if (!ReadDrawing(keys, target)) return false;
    if (!target.take) return true;
    const CPoint a = keys.location, b = keys.corner;
    // The two corners may come in either order, so they are sorted first. The 64-bit type keeps
    // the side lengths exact even when the corners lie further apart than an int can hold.
    const long long x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const long long y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // Negative corner radii count as 0, which leads to the plain rectangle below.
    long long rx = std::max(keys.cornerXRadius, 0), ry = std::max(keys.cornerYRadius, 0);
    // A radius too large for the side shrinks a thou at a time until the
    // straight part has length, and stops at 0 (a plain rectangle).
    const long long thou = Thou();
    // Returns the straight part of a side and lowers r through the reference when two radii do not
    // fit. For a side of 100, a radius of 60 and a thou of 10, the straight part is -20, so two
    // steps bring r to 40 and 20 is returned. A radius of exactly half the side passes unchanged
    // with 0, which the circle case below depends on.
    auto shrink = [thou](long long side, long long& r) {
        long long straight = side - 2 * r;
        if (straight >= 0) return straight;
        // The extra step takes the straight part past 0 instead of stopping at it, unless r
        // reaches 0 first.
        const long long steps = (-straight) / (2 * thou) + 1;
        r = std::max(0LL, r - steps * thou);
        return side - 2 * r;
    };
    const long long w = shrink(x1 - x0, rx);
    const long long h = shrink(y1 - y0, ry);
    CShape shape;
    // One zero radius is enough to leave no corner to round, so the whole box is drawn.
    if (rx == 0 || ry == 0) {
        shape = CShape(CBox(CPoint(static_cast<int>(x0), static_cast<int>(y0)),
                            CPoint(static_cast<int>(x1), static_cast<int>(y1))));
    } else if (w == 0 && h == 0 && rx == ry) {
        // No straight part on either side and equal radii mean the four corner arcs would meet as
        // a circle, so one is drawn directly.
        shape = CShape::Circle(CPoint(static_cast<int>((x0 + x1) / 2), static_cast<int>((y0 + y1) / 2)),
                               static_cast<int>(rx));
    } else {
        // One sweep is worked out for a corner centred on the origin and reused for all four
        // corners, which differ only in the signs of their steps.
        const int sweep = ArcAngleGivenCentre(CPoint(static_cast<int>(ry), 0), CPoint(0, static_cast<int>(rx)),
                                              CLargePoint(0, 0), true);
        const int W = static_cast<int>(w), H = static_cast<int>(h), RX = static_cast<int>(rx),
                  RY = static_cast<int>(ry);
        // The outline starts just after the lower-left corner and alternates sides and corners.
        // For a box from (0, 0) to (100, 60) with radii of 10 it runs from (10, 0) to (90, 0),
        // (100, 10), (100, 50), (90, 60), (10, 60), (0, 50), (0, 10) and back to (10, 0). The
        // eight steps add up to zero, so a changed step needs a matching one.
        CPoint pen(static_cast<int>(x0 + rx), static_cast<int>(y0));
        shape.Start(pen);
        // Both helpers move the pen before they add the segment, because the shape takes absolute
        // end points while the steps are relative.
        auto line = [&](int dx, int dy) { shape.LineTo(pen = Add(pen, dx, dy)); };
        auto arc = [&](int dx, int dy) { shape.ArcTo(pen = Add(pen, dx, dy), sweep); };
        line(W, 0);
        arc(RX, RY);
        line(0, H);
        arc(-RX, RY);
        line(-W, 0);
        arc(-RX, -RY);
        line(0, -H);
        arc(RX, -RY);
        shape.Close();
    }
    AddDrawing(target.symbol, shape, m_LineStyles[keys.lineWidth], keys.colour, keys.solid, &keys.areaColour);
    return true;
}

bool CImportScmV5::ReadEllipticalArc() {
    DrawKeys keys;
    DrawTarget target;
    if (!ReadDrawing(keys, target)) return false;
    if (!target.take) return true;
    const CPoint c = keys.location;
    const int rx = keys.radius, ry = keys.secondaryRadius;
    CAngle s = keys.startAngle, e = keys.endAngle;
    s.AngleNormalize();
    e.AngleNormalize();
    CShape shape;
    // Equal radii need no ellipse formula: the ends are the point at (rx, 0) from the centre,
    // turned by each angle.
    if (rx == ry) {
        if (rx <= 0) return true;
        if (e.Value() == 0) {
            shape = CShape::Circle(c, rx);
        } else {
            const CPoint start = PointRotate(Add(c, rx, 0), c, s);
            const CPoint end = PointRotate(Add(c, ry, 0), c, e);
            shape.Start(start);
            shape.AddSegment(CSegment::ArcAbout(start, end, CLargePoint(c), true));
        }
    } else if (s.Value() == 0 || e.Value() == 0) {
        CPredefinedShape ellipse;
        ellipse.Set(kEllipse, 2L * ry, 2L * rx, 0, true);
        if (ellipse.IsEmpty()) return true;
        ellipse.ShiftBy(c);
        shape = ellipse;
    } else {
        // The centre was converted to the owner's frame but the angles were not, so the owner's
        // rotation is looked up here to choose the signs of the offsets. A free arc has owner
        // index -1 and counts as unrotated.
        const CComponentInfo* entry = keys.owner.index != -1 ? OwnerEntry(keys.owner.index) : nullptr;
        const int ownerAngle = entry ? entry->GetRotation().Value() : 0;
        const bool half = ownerAngle == CAngle::kHalfTurn;
        const bool q = ownerAngle == 3 * CAngle::kQuarterTurn;
        int sx = half ? -1 : 1, sy = sx;
        bool direction = true;
        // A point of the ellipse at the angle; a zero radius puts it on an
        // axis instead of dividing by it.
        auto onEllipse = [rx, ry](const CAngle& a, int& cx, int& cy) {
            const double t = std::tan(a.Radians());
            double phi = 0;
            // Turns the angle seen from the centre into the ellipse's own parameter. With rx 100,
            // ry 50 and 45 degrees, phi is atan(2), about 63.4 degrees, and the point is (45, 45),
            // which lies on the 45 degree line. Using the angle directly would give (71, 35).
            if (ry != 0) phi = std::atan(t * rx / ry);
            else if (rx != 0 && t != 0) phi = (t * rx > 0 ? kPi : -kPi) / 2;
            cx = RoundAway(std::cos(phi) * rx);
            cy = RoundAway(std::sin(phi) * ry);
        };
        int cx = 0, cy = 0;
        onEllipse(s, cx, cy);
        if (s.Value() == CAngle::kQuarterTurn || s.Value() == 3 * CAngle::kQuarterTurn) sy = -sy;
        if (s.Value() == CAngle::kQuarterTurn && !half) direction = false;
        const CPoint start = Add(c, cx * sx, cy * sy);
        // The signs are set afresh because sy may have been flipped for the start point alone.
        sx = sy = half ? -1 : 1;
        onEllipse(e, cx, cy);
        const CPoint end = Add(c, cx * (q ? -1 : sx), cy * sy);
        shape.Start(start);
        shape.AddSegment(CSegment::ArcAbout(start, end, CLargePoint(c), direction));
    }
    AddDrawing(target.symbol, shape, m_LineStyles[keys.lineWidth], keys.colour, false, nullptr);
    return true;
}

bool CImportScmV5::ReadArc() {
    DrawKeys keys;
    DrawTarget target;
    if (!ReadDrawing(keys, target)) return false;
    if (!target.take || keys.radius <= 0) return true;
    const CPoint c = keys.location;
    const int r = keys.radius;
    CShape shape;
    // The angles are compared without normalising them here, since a full turn and zero must stay
    // distinct for this test.
    if (keys.startAngle.Value() == 0 && keys.endAngle.Value() == CAngle::kFullTurn) {
        // A single arc that starts and ends at the same point does not say how far it goes, so a
        // full circle is made of two half turns, from the left end to the right and back.
        shape.Start(Add(c, -r, 0));
        shape.ArcTo(Add(c, r, 0), CAngle::kHalfTurn);
        shape.ArcTo(Add(c, -r, 0), CAngle::kHalfTurn);
        shape.Close();
    } else {
        const CPoint start = PointRotate(Add(c, r, 0), c, keys.startAngle);
        const CPoint end = PointRotate(Add(c, r, 0), c, keys.endAngle);
        shape.Start(start);
        shape.AddSegment(CSegment::ArcAbout(start, end, CLargePoint(c), true));
    }
    AddDrawing(target.symbol, shape, m_LineStyles[keys.lineWidth], keys.colour, false, nullptr);
    return true;
}

bool CImportScmV5::ReadStraightLine() {
    DrawKeys keys;
    DrawTarget target;
    if (!ReadDrawing(keys, target)) return false;
    if (!target.take) return true;
    const CPoint a = keys.location, b = keys.corner;
    CShape shape;
    shape.Start(a);
    shape.LineTo(b);
    AddDrawing(target.symbol, shape, m_LineStyles[keys.lineWidth], keys.colour, false, nullptr);
    return true;
}

bool CImportScmV5::ReadRectangle() {
    DrawKeys keys;
    DrawTarget target;
    if (!ReadDrawing(keys, target)) return false;
    if (!target.take) return true;
    const CPoint a = keys.location, b = keys.corner;
    // The box takes its low corner first, while the record's two corners may be any opposite pair.
    const CShape shape{CBox(CPoint(std::min(a.x, b.x), std::min(a.y, b.y)), CPoint(std::max(a.x, b.x), std::max(a.y, b.y)))};
    AddDrawing(target.symbol, shape, m_LineStyles[keys.lineWidth], keys.colour, keys.solid, &keys.areaColour);
    return true;
}

bool CImportScmV5::ReadImage() {
    DrawKeys keys;
    // Set before the read, so that this value stands when the record gives no corner.
    keys.corner = CPoint(-1, -1);
    DrawTarget target;
    if (!ReadDrawing(keys, target)) return false;
    if (!target.take) return true;
    const CPoint a = keys.location, b = keys.corner;
    AddImage(target.symbol, keys.fileName, a, b,
             CAngle(CAngle::Normalized(static_cast<long long>(keys.orientation) * CAngle::kQuarterTurn)));
    return true;
}

// Places a picture without ever failing the record: an empty name is passed over in silence, and a
// missing or unreadable file gives a warning. The bitmap data and its placement are separate
// objects, so several placements of one file share one CDib.
void CImportScmV5::AddImage(CSymbol* symbol, const CString& file, const CPoint& location, const CPoint& corner,
                            const CAngle& angle) {
    std::error_code ec;
    const std::filesystem::path path(ResolvePathCase(file.str()));
    if (file.IsEmpty() || !std::filesystem::exists(path, ec)) {
        if (!file.IsEmpty()) Warning(21668, file);
        return;
    }
    CDesignBitmaps& bitmaps = m_Design->Bitmaps();
    // The lookup uses the name as the record writes it, which is also what SetFilename stores
    // below. Using the resolved path in only one of the two places would load the file again for
    // each placement.
    CDib* dib = bitmaps.FindDib(file);
    if (!dib) {
        std::unique_ptr<SECDib> image = CAddBitmap::LoadImage(CString(path.string()));
        if (!image) {
            Warning(21669, file);
            return;
        }
        dib = bitmaps.AddDib();
        dib->SetFilename(file);
        dib->SetInfo(image->GetInfo());
        dib->SetData(image->GetData());
        // The new dib is already in the design's list, so it is removed when no bitmap comes of
        // it; otherwise a later record with the same file name would find and use it.
        if (!dib->GetBitmap()) {
            Warning(21669, file);
            bitmaps.DeleteDib(dib);
            return;
        }
    }
    // Absolute differences give the size whichever way the corners lie. As in AddDrawing, the page
    // is passed only when there is no symbol.
    CDibInstance* instance = bitmaps.AddDibInstance(symbol, dib, std::abs(corner.x - location.x),
                                                    std::abs(corner.y - location.y), symbol ? nullptr : m_Page);
    instance->Shift(location);
    instance->Rotate(angle);
}
