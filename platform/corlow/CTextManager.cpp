/*
 * Lays out a text in lines and runs and turns it into outlines, pen strokes or barcode boxes,
 * depending on the font. The constructor does the layout once, in text coordinates with the first
 * baseline at y = 0. FirstString and NextString then choose the current run, which FirstShape and
 * FirstStringStrokePoint work on, so a run has to be fetched before its shapes or strokes.
 * TransformPoint takes the results from text coordinates into the design.
 */
#include "platform/corlow/CTextManager.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/corlow/TextFonts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// Lines stand this many text heights apart.
constexpr double kLineSpacing = 1.6;
// Height of a text without a style.
constexpr int kDefaultHeight = 100000;

// Code 39: each character is five bars and four spaces between them, three
// of the nine wide ('1').
struct Code39Character {
    char c;
    // Bars stand at the even places of the pattern and spaces at the odd ones, beginning and
    // ending with a bar.
    const char* pattern;
};
constexpr Code39Character kCode39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"},
};
// A wide element is three narrow ones, so a character with its gap takes 6 + 3 * 3 + 1 = 16 units.
constexpr int kWide = 3;
// Narrow units of one character with the gap after it.
constexpr int kCharacterUnits = 6 + 3 * kWide + 1;

// Small letters take the pattern of their capitals. The result is null for a character without a
// pattern, which callers must test for.
const char* Code39Pattern(unsigned char c) {
    const char upper = static_cast<char>(std::toupper(c));
    for (const Code39Character& entry : kCode39)
        if (entry.c == upper) return entry.pattern;
    return nullptr;
}

CPoint RoundPoint(double x, double y) {
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

} // namespace

// The style may be null. It is kept by pointer and read again whenever shapes are made, so it must
// outlive this object.
CTextManager::CTextManager(CDesign* /*design*/, const CString& text, const CTextStyle* style, const CPoint& position,
                           const CAngle& angle, bool mirrored, int justification, int underline, bool measureOnly)
    : m_text(text), m_style(style), m_position(position), m_angle(angle), m_mirrored(mirrored),
      m_justification(justification), m_underline(underline), m_measureOnly(measureOnly) {
    Layout();
}

// Without a style or a type font, both this and IsBarcodeFont are false and the text is drawn with
// strokes.
bool CTextManager::IsTypeFont() const {
    return m_style && m_style->GetTypeFont() && !m_style->GetTypeFont()->IsBarcode();
}

bool CTextManager::IsBarcodeFont() const {
    return m_style && m_style->GetTypeFont() && m_style->GetTypeFont()->IsBarcode();
}

int CTextManager::Height() const {
    return m_style && m_style->GetHeight() > 0 ? m_style->GetHeight() : kDefaultHeight;
}

int CTextManager::GetLineWidth() const {
    return m_style ? m_style->GetLineWidth() : 0;
}

// A style without a line width gets a tenth of the height, at least 1: a height of 100000 gives
// 10000.
int CTextManager::GetBarWidth() const {
    const int width = GetLineWidth();
    return width > 0 ? width : std::max(1, Height() / 10);
}

// Negative because y grows upwards from the baseline: a height of 100000 puts the underline at
// -20000 and the overbar at 120000.
int CTextManager::GetUnderlineOffset() const {
    return -(Height() / 5);
}

int CTextManager::GetBarOffset() const {
    return Height() + Height() / 5;
}

// The lower limit of 1 keeps bars from vanishing at heights below 10.
int CTextManager::GetBarcodeNarrow() const {
    return std::max(1, Height() / 10);
}

// Glyph advances are fractions of the text height. A character the font lacks has width 0, in step
// with the drawing methods, which skip it without advancing.
int CTextManager::CharacterWidth(unsigned char c) const {
    textfonts::Glyph glyph;
    if (IsBarcodeFont()) return Code39Pattern(c) ? kCharacterUnits * GetBarcodeNarrow() : 0;
    const bool found = IsTypeFont() ? textfonts::TypeGlyph(m_style->GetTypeFont()->GetFile(), c, glyph)
                                    : textfonts::StrokeGlyph(c, glyph);
    return found ? static_cast<int>(std::lround(glyph.advance * Height())) : 0;
}

// Positions past the end of the text add nothing. One barcode letter at height 100000 has a narrow
// unit of 10000 and takes 16 + 31 = 47 units, or 470000.
int CTextManager::StringWidth(int index, int length) const {
    const std::string& text = m_text.str();
    int width = 0;
    for (int i = index; i < index + length && i < static_cast<int>(text.size()); ++i)
        width += CharacterWidth(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
    // A barcode has its start and stop characters, without the gap after
    // the last.
    if (IsBarcodeFont() && length > 0) width += 2 * kCharacterUnits * GetBarcodeNarrow() - GetBarcodeNarrow();
    return width;
}

void CTextManager::Layout() {
    const std::string& text = m_text.str();
    const char barring = static_cast<char>(CBoardItems::s_barringCharacter);
    const int spacing = static_cast<int>(std::lround(kLineSpacing * Height()));
    std::size_t lineStart = 0;
    int line = 0;
    // The test includes the text's size, so an empty text or one ending in a newline still goes
    // through a last line, which yields no run.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        // The line's runs between barring characters.
        std::vector<CTextString> runs;
        // Barring starts afresh on each line, so an overbar left open does not reach the next one.
        bool overbar = false;
        std::size_t runStart = lineStart;
        // The index runs up to lineEnd itself to close the last run. If ~ is the barring
        // character, A~BC~D gives A plain, BC barred and D plain, at indexes 0, 2 and 5.
        for (std::size_t i = lineStart; i <= lineEnd; ++i) {
            if (i < lineEnd && text[i] != barring) continue;
            // Adjacent barring characters leave no empty run but still switch the bar twice. The
            // characters themselves belong to no run and so take no width.
            if (i > runStart) {
                CTextString run;
                run.index = static_cast<int>(runStart);
                run.length = static_cast<int>(i - runStart);
                run.overbar = overbar;
                run.line = line;
                runs.push_back(run);
            }
            overbar = !overbar;
            runStart = i + 1;
        }
        int lineWidth = 0;
        for (const CTextString& run : runs) lineWidth += StringWidth(run.index, run.length);
        int x = m_justification == 1 ? -lineWidth / 2 : m_justification == 2 ? -lineWidth : 0;
        for (CTextString& run : runs) {
            // Later lines go downwards: at height 100000 the second baseline is at y = -160000.
            run.origin = CPoint(x, -line * spacing);
            x += StringWidth(run.index, run.length);
            m_strings.push_back(run);
        }
        lineStart = lineEnd + 1;
        ++line;
    }
}

bool CTextManager::FirstString(CTextString& string) {
    m_nextString = 0;
    return NextString(string);
}

// Clearing the shapes and strokes keeps those of the previous run from being read as this one's.
// At the end no run is current and the caller's string is left as it was.
bool CTextManager::NextString(CTextString& string) {
    m_shapes.clear();
    m_strokes.clear();
    m_current = nullptr;
    if (m_nextString >= m_strings.size()) return false;
    m_current = &m_strings[m_nextString++];
    string = *m_current;
    return true;
}

// The order matters: mirror in x, turn about the text's origin, then move. Mirrored, turned a
// quarter and placed at (100, 50), the point (10, 0) becomes (-10, 0), then (0, -10), and lands on
// (100, 40).
CPoint CTextManager::TransformPoint(const CPoint& textPoint) const {
    const double x = m_mirrored ? -static_cast<double>(textPoint.x) : textPoint.x;
    const double y = textPoint.y;
    const double a = m_angle.Radians();
    return RoundPoint(m_position.x + x * std::cos(a) - y * std::sin(a), m_position.y + x * std::sin(a) + y * std::cos(a));
}

CShape CTextManager::TransformBox(const CBox& box) const {
    CShape shape;
    shape.Start(TransformPoint(CPoint(box.left, box.bottom)));
    shape.LineTo(TransformPoint(CPoint(box.right, box.bottom)));
    shape.LineTo(TransformPoint(CPoint(box.right, box.top)));
    shape.LineTo(TransformPoint(CPoint(box.left, box.top)));
    shape.Close();
    // Mirroring turns the direction of the corners around; reversing restores the one an
    // unmirrored box has.
    if (m_mirrored) shape.Reverse();
    return shape;
}

// The boxes are in text coordinates, for TransformBox to place. Each character yields five, so a
// single letter between its start and stop characters gives 15.
void CTextManager::BarcodeBoxArray(int index, int length, const CPoint& origin, std::vector<CBox>& boxes) const {
    boxes.clear();
    if (length <= 0) return;
    const std::string& text = m_text.str();
    const int narrow = GetBarcodeNarrow();
    const int height = Height();
    int x = origin.x;
    const auto draw = [&](const char* pattern) {
        for (int element = 0; element < 9; ++element) {
            const int width = pattern[element] == '1' ? kWide * narrow : narrow;
            if (element % 2 == 0) boxes.emplace_back(x, origin.y, x + width, origin.y + height);
            x += width;
        }
        x += narrow;
    };
    draw(Code39Pattern('*'));
    // Characters without a pattern are left out with no space, as StringWidth counts them.
    for (int i = index; i < index + length && i < static_cast<int>(text.size()); ++i)
        if (const char* pattern = Code39Pattern(static_cast<unsigned char>(text[static_cast<std::size_t>(i)])))
            draw(pattern);
    draw(Code39Pattern('*'));
}

void CTextManager::MakeShapes() {
    m_shapes.clear();
    m_nextShape = 0;
    // Stroke and barcode texts, and texts only being measured, have no outlines, so FirstShape
    // returns false for them.
    if (!m_current || m_measureOnly || !IsTypeFont()) return;
    const std::string& text = m_text.str();
    const double height = Height();
    double x = m_current->origin.x;
    for (int i = m_current->index; i < m_current->index + m_current->length; ++i) {
        textfonts::Glyph glyph;
        if (!textfonts::TypeGlyph(m_style->GetTypeFont()->GetFile(), static_cast<unsigned char>(text[static_cast<std::size_t>(i)]), glyph))
            continue;
        // The contours in the design; a contour inside an even number of
        // others is an outline, inside an odd number a hole of the
        // innermost outline that holds it.
        std::vector<CShape> contours;
        for (const std::vector<CLargePoint>& path : glyph.paths) {
            CShape contour;
            CPoint last;
            bool first = true;
            for (const CLargePoint& p : path) {
                const CPoint at = TransformPoint(RoundPoint(x + p.x * height, m_current->origin.y + p.y * height));
                if (first) {
                    first = false;
                    last = at;
                    contour.Start(at);
                    continue;
                }
                // Points that round to the same place would make segments without length, so
                // repeats are dropped.
                if (at == last) continue;
                contour.LineTo(at);
                last = at;
            }
            contour.Close();
            // Contours that collapse at small heights are dropped here, which also guarantees the
            // nesting test below a first segment to read.
            if (contour.CountSegments() >= 3 && std::fabs(contour.Area()) > 0) contours.push_back(std::move(contour));
        }
        // For a ring with a dot inside, the outer contour has depth 0, the inner one 1 and the dot
        // 2: the dot becomes an outline of its own and the inner contour a hole of the outer.
        std::vector<int> depth(contours.size(), 0);
        std::vector<int> owner(contours.size(), -1);
        for (std::size_t a = 0; a < contours.size(); ++a)
            for (std::size_t b = 0; b < contours.size(); ++b) {
                if (a == b) continue;
                // One point stands for the whole contour, which relies on the contours of a glyph
                // not crossing each other.
                POSITION pos = contours[a].FirstPosn();
                if (!contours[b].Contains(contours[a].GetSegment(pos).Start(), false)) continue;
                ++depth[a];
                // Of the contours around this one, the smallest in area is the innermost.
                if (owner[a] < 0 || std::fabs(contours[b].Area()) < std::fabs(contours[static_cast<std::size_t>(owner[a])].Area()))
                    owner[a] = static_cast<int>(b);
            }
        // Maps a contour to its place in m_shapes, which also holds the shapes of earlier
        // characters; -1 marks a contour that is no outline. Outlines are made in a pass of their
        // own because a hole may come before its outline in the glyph.
        std::vector<int> made(contours.size(), -1);
        for (std::size_t a = 0; a < contours.size(); ++a) {
            if (depth[a] % 2 != 0) continue;
            CBoundaryShape outline(contours[a]);
            // Outlines end up anticlockwise and holes clockwise, whatever direction the font uses
            // and whether or not the text is mirrored.
            if (!outline.IsAntiClockwise()) outline.Reverse();
            made[a] = static_cast<int>(m_shapes.size());
            m_shapes.push_back(std::move(outline));
        }
        for (std::size_t a = 0; a < contours.size(); ++a) {
            if (depth[a] % 2 == 0 || owner[a] < 0 || made[static_cast<std::size_t>(owner[a])] < 0) continue;
            CShape hole = contours[a];
            if (hole.IsAntiClockwise()) hole.Reverse();
            m_shapes[static_cast<std::size_t>(made[static_cast<std::size_t>(owner[a])])].AddCutout(hole);
        }
        x += glyph.advance * height;
    }
}

// Makes the shapes of the current run anew, so calling it again restarts the walk.
bool CTextManager::FirstShape(CBoundaryShape& outline) {
    MakeShapes();
    return NextShape(outline);
}

// Hands out a copy; at the end the caller's outline is left unchanged.
bool CTextManager::NextShape(CBoundaryShape& outline) {
    if (m_nextShape >= m_shapes.size()) return false;
    outline = m_shapes[m_nextShape++];
    return true;
}

void CTextManager::MakeStrokes() {
    m_strokes.clear();
    m_nextStroke = 0;
    if (!m_current || m_measureOnly || IsTypeFont() || IsBarcodeFont()) return;
    const std::string& text = m_text.str();
    const double height = Height();
    double x = m_current->origin.x;
    for (int i = m_current->index; i < m_current->index + m_current->length; ++i) {
        textfonts::Glyph glyph;
        if (!textfonts::StrokeGlyph(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]), glyph)) continue;
        for (const std::vector<CLargePoint>& path : glyph.paths) {
            // The first point of each path has down false, so the pen travels there without
            // drawing; a path of three points gives false, true, true.
            bool down = false;
            for (const CLargePoint& p : path) {
                m_strokes.push_back(
                    {TransformPoint(RoundPoint(x + p.x * height, m_current->origin.y + p.y * height)), down});
                down = true;
            }
        }
        x += glyph.advance * height;
    }
}

// Has to come before NextStringStrokePoint for each run, since NextString empties the strokes and
// only this call makes them.
bool CTextManager::FirstStringStrokePoint(CStrokePoint& point) {
    MakeStrokes();
    return NextStringStrokePoint(point);
}

bool CTextManager::NextStringStrokePoint(CStrokePoint& point) {
    if (m_nextStroke >= m_strokes.size()) return false;
    point = m_strokes[m_nextStroke++];
    return true;
}
