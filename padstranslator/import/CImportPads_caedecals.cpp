// CAE decals: schematic symbols with pins and labels.

#include "padstranslator/import/CImportPads.h"

#include "padstranslator/OrliskStrings.h"
#include "platform/pellan/PointFunctions.h"

// Turns each CAE decal into a library symbol. A header line gives the counts, then labels, pieces,
// texts and pins are read in that order, each reader leaving the input on the line where the next
// one starts. PrepareCaeRead has to run before the read pass, because it sets the scales and the
// fallback pin style the readers use. A check pass uses the same entry point but judges the header
// line alone and stores nothing. Positions are stored with the symbol's origin added, and a symbol
// that fails part-way is deleted again.
bool IsFilledKeyword(const CString& keyword);

namespace {

// Database units per mil as an integer, for the whole-number division in pad style names; 8 *
// kThou is 20320.
constexpr int kThou = 2540;
// Angles count 100000 to the degree, so 9000000 is 90 degrees and a full turn is 36000000.
const CAngle kQuarter(9000000);
const CAngle kHalfBack(-18000000);
const CAngle kThreeQuarters(27000000);

// The sum is formed in long long and then normalized: 27000000 plus -18000000 gives 9000000, a
// quarter turn.
CAngle Add(const CAngle& a, const CAngle& b) {
    return CAngle(CAngle::Normalized(static_cast<long long>(a.Value()) + b.Value()));
}

} // namespace

void CImportPads::PrepareCaeRead() {
    // Files with a header give arc angles in whole degrees; files without
    // one keep points in units of two mils.
    if (m_hasHeader) m_arcAngleDivisor = 1;
    else m_pointScale = 2;
    // A style of this name that is already there keeps its own width, which is why ReadCaePieces
    // compares widths before using it.
    if (!m_library.FindLineStyle(CString("Outlines"))) m_library.AddLineStyle("Outlines", 8 * kThou);
    // Pins that name no style of their own get a cross.
    m_defaultPadStyle = m_library.AddPadStyle(std::make_unique<CPadStyle>(
        LoadStringResource(IDS_CROSS), CPadShapeValues{5, 60 * kThou, 0, 0, 0}, 0, true));
}

// With check set, the result says whether the line can be a decal header, and no error is
// reported. In the read pass a header or body that can't be read is reported under the decal's
// name.
bool CImportPads::ReadCaeDecal(bool check) {
    CString name;
    if (!Reader().Read(name) || name.IsEmpty() || !Reader().Peek()) return false;
    // The check runs before the read pass has set the file's scale.
    const int scale = m_pointScale;
    if (check && !m_hasHeader) m_pointScale = 2;
    CPoint origin;
    int labels = 0, pieces = 0, texts = 0, terminals = 0, unused = 0;
    bool ok = ReadPoint(origin);
    // Of the header values just the origin depends on the scale, so the member is put back before
    // the counts are read.
    m_pointScale = scale;
    if (m_hasHeader)
        ok = ok && Reader().Read(labels) && Reader().Read(pieces) && Reader().Read(texts) &&
             Reader().Read(terminals) && Reader().Read(unused);
    else {
        // The form without a file header has no label count, as it holds one fixed name label, and
        // its text count may be left out.
        ok = ok && Reader().Read(pieces) && Reader().Read(terminals);
        if (ok && Reader().Peek()) ok = Reader().Read(texts);
    }
    ok = ok && labels >= 0 && pieces >= 0 && texts >= 0 && terminals >= 0;
    if (check) return ok;
    if (!ok) {
        Error(IDS_ERROR_PART_DECAL, name);
        return false;
    }
    Reader().NextLine();
    // The first decal of a name wins. A repeated one is stepped over by line counts and still
    // returns true, so it isn't an error.
    if (m_library.FindSymbol(name)) {
        bool skipped = Reader().SkipLines(m_hasHeader ? 2 * labels : 2);
        skipped = skipped && SkipPieces(pieces) && Reader().SkipLines(2 * texts + 2 * terminals);
        if (Reader().GetLine().IsEmpty() || !Reader().Peek()) Reader().NextLine();
        return true;
    }
    CSymbol* symbol = m_library.AddSymbol(name);
    symbol->SetOrigin(origin);
    if (m_hasHeader) ok = ReadCaeLabels(symbol, labels);
    else {
        // The name label: position, rotation, a code; then a line of a
        // word, the height and the width.
        CPoint point;
        CAngle rotation;
        int code = 0, height = 0, width = 0;
        const bool placed = ReadPoint(point) && ReadRotation(rotation) && Reader().Read(code);
        Reader().NextLine();
        const bool sized = Reader().Read() && ReadLength(height) && ReadLength(width);
        if (!sized) Error(IDS_ILLEGAL_ATTRIBUTES);
        Reader().NextLine();
        // A label that can't be read costs the symbol its label but doesn't fail the decal; ok is
        // left as it was.
        if (placed && sized) {
            CValuePosition label;
            label.kind = 1;
            label.position = origin + point;
            label.angle = rotation;
            label.style = m_library.FindTextStyle(height, width);
            symbol->ValuePositions().Add(label);
        }
    }
    ok = ok && ReadCaePieces(symbol, pieces) && ReadTexts(symbol, texts) && ReadCaeTerminals(symbol, terminals, true);
    if (!ok) {
        m_library.DeleteSymbol(symbol);
        Error(IDS_ERROR_PART_DECAL, name);
    }
    return ok;
}

// A piece takes its keyword line plus one line per corner, so 4 corners skip 5 lines.
bool CImportPads::SkipPieces(int count) {
    for (int i = 0; i < count; ++i) {
        CString keyword;
        int corners = 0;
        if (!Reader().Read(keyword) || !Reader().Read(corners) || corners < 0) return false;
        if (!Reader().SkipLines(corners + 1)) return false;
    }
    return true;
}

bool CImportPads::ReadCaeLabels(CSymbol* symbol, int count) {
    for (int i = 0; i < count; ++i) {
        CPoint point;
        CAngle rotation;
        int justification = 0, height = 0, width = 0;
        if (!ReadPoint(point) || !ReadRotation(rotation) || !Reader().Read(justification) || !ReadLength(height) ||
            !ReadLength(width))
            return false;
        // ReadLabelName reads the second line of the label and moves on to the next item. The
        // justification is read to reach the height and isn't stored.
        if (!ReadLabelName(symbol, point, rotation, height, width)) return false;
    }
    return true;
}

bool CImportPads::ReadCaePieces(CSymbol* symbol, int count) {
    for (int i = 0; i < count; ++i) {
        CString keyword;
        int corners = 0, width = 0;
        if (!Reader().Read(keyword) || !Reader().Read(corners) || corners < 1 || !ReadLength(width)) return false;
        Reader().NextLine();
        CShape shape;
        if (!ReadShape(keyword, shape, corners, symbol->GetOrigin())) return false;
        // "Outlines" where it has the piece's width; a piece of another
        // width keeps it.
        const CLineStyle* style = m_library.FindLineStyle(CString("Outlines"));
        if (!style || style->GetWidth() != width) style = m_library.FindLineStyle(width);
        symbol->AddCopper(std::make_unique<CFreeCopper>(Outline(shape), nullptr, style, IsFilledKeyword(keyword)));
    }
    return true;
}

// Each pin gives its own point and two label points, then optional flags and either a style name
// or a shape word with its size.
bool CImportPads::ReadCaeTerminals(CSymbol* symbol, int count, bool extraLine) {
    for (int i = 0; i < count; ++i) {
        CPoint p, n, m;
        if (!Reader().SkipString("T") || !ReadPoint(p) || !ReadPoint(n) || !ReadPoint(m)) return false;
        int flags = 0, j1 = 0, j2 = 0;
        bool show1 = true, show2 = true;
        CString styleName;
        const CPadStyle* style = nullptr;
        if (Reader().Read(flags)) {
            CString word;
            // A number with no word after it isn't used as flags: the pin stays unturned and gets
            // the default style.
            if (!Reader().Read(word)) flags = 0;
            else if (word.CompareNoCase("ZEZOZU") == 0) {
                Reader().Read(styleName);
                Reader().Read(j1);
                Reader().Read(j2);
            } else if (word.CompareNoCase("SQUARE") == 0 || word.CompareNoCase("ROUND") == 0 ||
                       word.CompareNoCase("CROSS") == 0) {
                int size = 0;
                if (!ReadLength(size)) return false;
                const int shape = word.CompareNoCase("SQUARE") == 0 ? 1 : word.CompareNoCase("ROUND") == 0 ? 0 : 5;
                CPadStyle candidate(CString(), CPadShapeValues{shape, size, 0, 0, 0}, 0, true);
                // An equal style is reused, so pins of the same shape and size share one.
                style = m_library.FindPadStyle(candidate);
                if (!style) {
                    const char* base = shape == 1 ? "Square" : shape == 0 ? "Round" : "Cross";
                    // Rounds to whole mils, half away from zero: a cross of 152400 units gives
                    // (152400 + 1270) / 2540 = 60, hence "Cross60".
                    const int thou = size >= 0 ? (size + kThou / 2) / kThou : -((-size + kThou / 2) / kThou);
                    style = m_library.AddPadStyle(std::make_unique<CPadStyle>(
                        CString::Formatted("%s%d", base, thou), CPadShapeValues{shape, size, 0, 0, 0}, 0, true));
                }
                // A negative value hides the label and is then cleared so that it isn't taken as
                // an alignment.
                if (Reader().Read(j1) && j1 < 0) {
                    j1 = 0;
                    show1 = false;
                }
                if (Reader().Read(j2) && j2 < 0) {
                    j2 = 0;
                    show2 = false;
                }
            } else {
                styleName = word;
            }
        }
        const CPoint& origin = symbol->GetOrigin();
        // The label points are offsets from the pin.
        p = p + origin;
        n = p + n;
        m = p + m;
        if (!styleName.IsEmpty()) style = m_library.FindPadStyle(styleName);
        else if (!style) style = m_defaultPadStyle;
        CAngle padAngle, a1, a2;
        const bool bit1 = flags & 1, bit2 = flags & 2, bit4 = flags & 4;
        // The label points turn about the pin along with the pad. With flags 5 the pad ends at 270
        // degrees and both points at 90 - 180 = -90, while the label angles stay at 90.
        if (bit1) {
            padAngle = a1 = a2 = kQuarter;
            n = PointRotate(n, p, kQuarter);
            m = PointRotate(m, p, kQuarter);
            if (bit4) {
                padAngle = kThreeQuarters;
                n = PointRotate(n, p, kHalfBack);
                if (!bit2) m = PointRotate(m, p, kHalfBack);
            } else if (bit2) {
                n = PointRotate(n, p, kHalfBack);
                m = PointRotate(m, p, kHalfBack);
            }
        } else if (bit2) {
            padAngle = Add(padAngle, kHalfBack);
            n = PointRotate(n, p, kHalfBack);
            m = PointRotate(m, p, kHalfBack);
        } else if (bit4) {
            padAngle = Add(padAngle, kHalfBack);
            n = PointRotate(n, p, kHalfBack);
        }
        // These turns add to those above. With flags 9 the first label point turns 90 and then 270
        // degrees, which brings it back to where it started.
        if (flags & 8) {
            a1 = Add(a1, kThreeQuarters);
            n = PointRotate(n, p, kThreeQuarters);
        }
        if (flags & 16) {
            a2 = Add(a2, kThreeQuarters);
            m = PointRotate(m, p, kThreeQuarters);
        }
        // The alignment read gives way to 1 when the flag and bit 2 differ: flags 32 or 2 force j1
        // to 1, flags 34 or 0 leave it.
        if (bool(flags & 32) != bit2) j1 = 1;
        if (bool(flags & 64) != bit2) j2 = 1;
        // Pins are numbered from 1 in file order.
        auto pad = std::make_unique<CFreePad>(symbol->CountPads() + 1, p, style);
        pad->SetAngle(CAngle(CAngle::Normalized(padAngle.Value())));
        // A hidden label is left out.
        if (show1) pad->Add(CValuePosition{64, n, a1, nullptr, j1 == 2 ? 0 : j1});
        if (show2) pad->Add(CValuePosition{32, m, a2, nullptr, j2 == 2 ? 0 : j2});
        symbol->AddPad(std::move(pad));
        Reader().NextLine();
        if (extraLine) Reader().NextLine();
    }
    return true;
}
