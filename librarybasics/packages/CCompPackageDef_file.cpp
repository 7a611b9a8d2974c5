// The effects of the lines of a package library file on a definition.

#include "librarybasics/packages/CCompPackageDef.h"

#include "librarybasics/packages/PackageKeywords.h"
#include "librarybasics/packages/PackageNumbers.h"
#include "platform/corlow/CSegment.h"

#include <algorithm>
#include <charconv>

using namespace package_keywords;
using package_numbers::ToInt;
using package_numbers::ToUnits;

namespace {

// Goes through ReadDecimal and ToInt, the same route as a number of the file, so colour parts
// follow its number format.
int DecimalInt(const CString& text) {
    return ToInt(package_numbers::ReadDecimal(text.str()));
}

// The end of the parse is checked as well as the error: "F0" gives 240, but "0G" parses as 0 up to
// the G and would pass on the error check alone.
bool HexPair(std::string_view text, int& value) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A colour value of a primitive line, truncated to 32 bits.
COLORREF ColourValue(double value) {
    // The range test has to come before the cast, because converting a double outside the range of
    // long long is undefined. Such values become 0, and so does a NaN, which fails both
    // comparisons. The mask then keeps the low 32 bits, so -1 gives 0xFFFFFFFF.
    long long whole = value > -9.2e18 && value < 9.2e18 ? static_cast<long long>(value) : 0;
    return static_cast<COLORREF>(static_cast<unsigned long long>(whole) & 0xFFFFFFFFu);
}

CString WithCommas(CString text) {
    text.Replace(kCommaStandIn, ',');
    return text;
}

} // namespace

// The number of texts decides the notation: two or more are decimal parts, a single one is #RRGGBB
// or a colour name. rgb and format are written only on success, so a text that cannot be read
// leaves the colour the definition had. format may be null where the notation is not kept.
bool CCompPackageDef::ReadColour(const CString* texts, int count, int* rgb, int* format) {
    if (count >= 2) {
        rgb[0] = DecimalInt(texts[0]);
        rgb[1] = DecimalInt(texts[1]);
        // Two parts are enough: 10,20 reads as 10, 20, 0.
        rgb[2] = count >= 3 ? DecimalInt(texts[2]) : 0;
        if (format) *format = eDecimal;
        return true;
    }
    if (count < 1) return false;
    const CString& text = texts[0];
    if (!text.IsEmpty() && text[0] == '#') {
        // Shorter or not hexadecimal: as an unknown name.
        std::string_view digits = text.str();
        // The pairs go into locals first, so that a bad third pair cannot leave rgb half written.
        // "#F0F8FF" gives 240, 248, 255; characters after the seventh are ignored.
        int red = 0, green = 0, blue = 0;
        if (digits.size() < 7 || !HexPair(digits.substr(1, 2), red) || !HexPair(digits.substr(3, 2), green) ||
            !HexPair(digits.substr(5, 2), blue))
            return false;
        rgb[0] = red;
        rgb[1] = green;
        rgb[2] = blue;
        if (format) *format = eHex;
        return true;
    }
    int index = 0;
    for (const CNamedColour* row = FirstNamedColour(index); row; row = NextNamedColour(index)) {
        if (text.CompareNoCase(row->name) != 0) continue;
        rgb[0] = row->red;
        rgb[1] = row->green;
        rgb[2] = row->blue;
        if (format) *format = eNamed;
        return true;
    }
    return false;
}

// Applies one keyword line to its field. numbers[0] is read before the keyword is looked at, so
// the caller must supply at least one number even for a line of text, and the keywords that use
// texts[0] need at least one text.
void CCompPackageDef::ReadKeyword(int keyword, const double* numbers, const CString* texts, int textCount) {
    const double first = numbers[0];
    switch (keyword) {
    case kAlias: AddAlias(WithCommas(texts[0])); break;
    case kStyle:
        // An unknown name gives -1 and keeps the present style; pin style and material are handled
        // alike.
        if (int style = GetStyleValue(texts[0]); style >= 0) m_style = style;
        break;
    case kOrient: {
        // Only the first letter counts, in either case, so "vertical" gives 1. Another letter or
        // an empty text changes nothing. The cast to unsigned char is needed because toupper is
        // undefined for negative values other than EOF.
        char c = texts[0].IsEmpty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(texts[0][0])));
        if (c == 'V') m_orient = 1;
        if (c == 'H') m_orient = 2;
        break;
    }
    case kStandoff:
        // The total is worked out here and under the height keyword, so the two lines may come in
        // either order. The sum replaces whatever AddPrimitive has raised m_maxHeight to, so a
        // raise lasts only if these lines come before the primitives.
        m_standoff = ToUnits(first);
        m_maxHeight = m_standoff + m_height;
        break;
    case kHeight:
        m_height = ToUnits(first);
        m_maxHeight = m_height + m_standoff;
        break;
    case kInside: m_inside = ToUnits(first); break;
    case kColour: ReadColour(texts, textCount, m_bodyColour, &m_bodyColourFormat); break;
    case kStem: m_stem = texts[0]; break;
    case kMounts: m_mountCount = ToInt(first); break;
    case kMountColour: ReadColour(texts, textCount, m_mountColour, nullptr); break;
    case kMountLength: m_mountLength = ToUnits(first); break;
    case kMountOffset: m_mountOffset = ToUnits(first); break;
    case kMountStyle: m_mountStyle = GetMountStyleValue(texts[0]); break;
    case kShapeInside: m_shapeInside = first != 0; break;
    case kPins:
        if (int style = GetPinStyleValue(texts[0]); style >= 0) m_pinStyle = style;
        // The length is optional and does not depend on the style name being known; without it the
        // old length stays.
        if (textCount >= 2) m_pinLength = ToUnits(package_numbers::ReadDecimal(texts[1].str()));
        break;
    case kPinColour: ReadColour(texts, textCount, m_pinColour, nullptr); break;
    case kPinOffset: m_pinOffset = ToUnits(first); break;
    // From here on a flag is set only by a number above 0, while m_shapeInside takes any number
    // but 0: -1 clears these and sets that one.
    case kTopClosed: m_topClosed = first > 0; break;
    case kTopColoured: m_topColoured = first > 0; break;
    case kTopColour: ReadColour(texts, textCount, m_topColour, nullptr); break;
    case kStriped: m_striped = first > 0; break;
    case kStripePin1: m_stripePin1 = first > 0; break;
    case kStripe5Band: m_stripe5Band = first > 0; break;
    case kStripeColour: ReadColour(texts, textCount, m_stripeColour, nullptr); break;
    case kRoundedEnds: m_roundedEnds = first > 0; break;
    case kMaterial:
        // Affects only the primitives added after this line, since AddPrimitive copies m_material
        // into each as it is made.
        if (int material = GetMaterialValue(texts[0]); material >= 0) m_material = material;
        break;
    default: break; // ORI: read and checked only
    }
}

// Turns the values of one primitive line into a CCompDefPrim and passes it to the overload that
// stores it. values[0] is the colour, so for the plain bodies number i comes from values[i + 1].
// Versions below 3, a quad and an unknown keyword store nothing and return null.
CCompDefPrim* CCompPackageDef::AddPrimitive(int keyword, const double* values, const CString* name, int version) {
    if (version < 3) return nullptr;
    auto mm = [&](int i) { return ToUnits(values[i]); };
    // Never lowers m_maxHeight. Callers add in long long so that two large ints cannot overflow,
    // and a sum beyond INT32_MAX is ignored instead of being narrowed to a wrong height.
    auto raise = [&](long long height) {
        if (height >= m_maxHeight && height <= INT32_MAX) m_maxHeight = static_cast<int>(height);
    };
    // A quad line makes no primitive; its values serve only to raise the maximum height.
    if (keyword == kQuad) {
        raise(static_cast<long long>(mm(3)) + mm(6));
        return nullptr;
    }
    CCompDefPrim primitive;
    auto set = [&](int index, int value) { primitive.SetNumber(index, value); };
    switch (keyword) {
    case kBox:
    case kHex:
        for (int i = 0; i < 6; ++i) set(i, mm(i + 1));
        primitive.SetType(keyword == kBox ? CCompDefPrim::eBox : CCompDefPrim::eHex);
        break;
    case kStack:
    case kCone:
        for (int i = 0; i < 5; ++i) set(i, mm(i + 1));
        set(5, ToInt(values[6]));
        primitive.SetType(keyword == kStack ? CCompDefPrim::eStack : CCompDefPrim::eCone);
        break;
    case kPipe:
        for (int i = 0; i < 5; ++i) set(i, mm(i + 1));
        set(5, ToInt(values[6]));
        set(6, ToInt(values[7]));
        primitive.SetType(CCompDefPrim::ePipe);
        break;
    case kPrism:
        for (int i = 0; i < 6; ++i) set(i, mm(i + 1));
        set(6, ToInt(values[7]));
        primitive.SetType(CCompDefPrim::ePrism);
        break;
    case kSphere:
        for (int i = 0; i < 4; ++i) set(i, mm(i + 1));
        primitive.SetType(CCompDefPrim::eSphere);
        break;
    case kDisk:
        for (int i = 0; i < 5; ++i) set(i, mm(i + 1));
        primitive.SetType(CCompDefPrim::eDisk);
        break;
    case kElbow:
        for (int i = 0; i < 7; ++i) set(i, mm(i + 1));
        primitive.SetType(CCompDefPrim::eElbow);
        break;
    case kShape: {
        set(0, mm(1));
        set(1, mm(2));
        primitive.SetType(CCompDefPrim::eShape);
        // values[3] the segment count, [4], [5] the start, then the segments;
        // the reader has made sure they lie within the values.
        int count = ToInt(values[3]);
        // A segment states only where it ends, so pen carries the end of the last one forward as
        // the start of the next.
        CPoint pen(mm(4), mm(5));
        CShape outline;
        outline.Start(pen);
        int at = 6;
        for (int s = 0; s < count; ++s) {
            // A segment starting with 1 is an arc and takes six values: marker, direction, end x
            // and y, centre x and y. Another marker means a line of three: marker, end x and y. An
            // arc at 6 followed by a line at 12 leaves at on 15.
            if (values[at] == 1) {
                bool anticlockwise = values[at + 1] == 1;
                CPoint end(mm(at + 2), mm(at + 3));
                CLargePoint centre(mm(at + 4), mm(at + 5));
                // An arc that ends where it starts has no sweep to draw, so it is taken as a full
                // circle. The points compared are the converted ones.
                outline.AddSegment(end == pen ? CSegment::Circle(centre, pen, anticlockwise)
                                              : CSegment::ArcAbout(pen, end, centre, anticlockwise));
                pen = end;
                at += 6;
            } else {
                pen = CPoint(mm(at + 1), mm(at + 2));
                outline.LineTo(pen);
                at += 3;
            }
        }
        outline.Close();
        primitive.SetShape(outline);
        break;
    }
    default: return nullptr;
    }
    primitive.SetColour(ColourValue(values[0]));
    primitive.SetMaterial(m_material);
    // On a shape line the name "@@" is dropped and the primitive stays unnamed; on other lines it
    // is stored like any name.
    if (name && !name->IsEmpty() && !(keyword == kShape && *name == "@@")) primitive.SetName(*name);
    const int* n = primitive.GetNumbers();
    // The top is n[2] plus the numbers that give the extent upwards, which sit at different places
    // for each kind. A box with n[2] = 100 and n[5] = 250 raises the maximum to at least 350.
    // Disks and shapes leave it alone.
    switch (keyword) {
    case kBox:
    case kPrism: raise(static_cast<long long>(n[2]) + n[5]); break;
    case kStack:
    case kCone:
    case kHex: raise(static_cast<long long>(n[2]) + n[4]); break;
    case kPipe:
    case kSphere: raise(static_cast<long long>(n[2]) + n[3]); break;
    case kElbow: raise(static_cast<long long>(n[2]) + n[5] + n[6]); break;
    default: break;
    }
    return AddPrimitive(&primitive);
}

