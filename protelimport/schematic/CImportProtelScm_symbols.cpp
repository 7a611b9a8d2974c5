/*
 * Builds the symbols that stand for ports, block ports and power connections, and tidies symbol
 * drawings. A symbol's name is put together from its look and serves as the key: the design is
 * searched for it first, and a new symbol is drawn when none is found. Outlines are drawn along
 * the x axis from the origin and turned for the vertical styles, so pad positions must agree with
 * that turn. Drawing relies on the scale and line styles having been prepared. A mirrored copy
 * keeps the outline and moves the pad to the other end.
 */
#include "protelimport/schematic/CImportProtelScm.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/ScmItems.h"
#include "platform/dovecrest/ShapeJoining.h"

#include <array>
#include <cstdlib>
#include <vector>
#include <stdexcept>

namespace {

// Indexed by style code: 0 to 3 are horizontal, 4 to 7 vertical. The words become part of symbol
// names, so changing one would stop GetPortSymbol from finding symbols already in a design.
constexpr const char* kStyleWords[8] = {"Horiz", "Left", "Right", "LeftRight", "Vert", "Top", "Bottom", "TopBottom"};
constexpr const char* kIoWords[4] = {"Undef", "Output", "Input", "Bi"};
// In the same order as the drawings in PowerLines; both are indexed by the style code.
constexpr const char* kPowerNames[7] = {"PowerCircle", "PowerArrow", "PowerBar",   "PowerWave",
                                        "PowerGround", "SignalGround", "Earth"};
constexpr int kOutput = 1;
constexpr int kInput = 2;
// Angles count 100000 to the degree, so this is 90 degrees.
constexpr int kQuarterTurn = 9000000;
// Value texts: 3 a net name, 6 a pad's name, 47 a block port's name.
constexpr int kSymbolNetNameText = 3;
constexpr int kPadNameText = 6;

// A LeftRight port that only drives or only receives points one way.
int EffectiveStyle(int style, int io) {
    // For example, LeftRight with Output is handled as Right, and with Input as Left; undefined
    // and two-way ports keep both points.
    if (style == 3 && io == kOutput) return 2;
    if (style == 3 && io == kInput) return 1;
    return style;
}

bool IsVertical(int style) {
    return style >= 4 && style <= 7;
}

// Turns a point counter-clockwise about the origin: the far end (L, 0) goes to (0, L), where
// PortPadPosition expects it for vertical ports.
CPoint Quarter(const CPoint& p) {
    return CPoint(-p.y, p.x);
}

// A power symbol's drawing: point lists of (x, y, arc angle) in file units,
// each with the divisor of its coordinates.
struct PowerLine {
    // The angle belongs to the segment that ends at its point, so the first point's angle is not
    // used.
    std::vector<std::array<int, 3>> points;
    // Allows fractions of a file unit: 5 with divisor 2 means two and a half.
    int divisor;
};

// Each drawing starts with a tail from the origin, where GetPowerSymbol puts the pad. In the
// arrow, the head's x of 10 with divisor 2 is 5, just where the tail ends. A style outside 0 to 6
// gives an empty list.
const std::vector<PowerLine>& PowerLines(int style) {
    static const std::vector<PowerLine> kLines[7] = {
        {{{{{0, 0, 0}, {5, 0, 0}}}, 1}, {{{{5, 0, 0}, {10, 0, 180}, {5, 0, 180}}}, 1}},
        {{{{{0, 0, 0}, {5, 0, 0}}}, 1}, {{{{10, 5, 0}, {20, 0, 0}, {10, -5, 0}, {10, 5, 0}}}, 2}},
        {{{{{0, 0, 0}, {10, 0, 0}}}, 1}, {{{{10, 5, 0}, {10, -5, 0}}}, 1}},
        {{{{{0, 0, 0}, {5, 0, 0}}}, 1}, {{{{5, 5, 0}, {10, 0, 45}, {15, -5, -45}}}, 2}},
        {{{{{0, 0, 0}, {10, 0, 0}}}, 1},
         {{{{10, 10, 0}, {10, -10, 0}}}, 1},
         {{{{13, 8, 0}, {13, -8, 0}}}, 1},
         {{{{16, 4, 0}, {16, -4, 0}}}, 1},
         {{{{19, 2, 0}, {19, -2, 0}}}, 1}},
        {{{{{0, 0, 0}, {10, 0, 0}}}, 1}, {{{{10, 10, 0}, {20, 0, 0}, {10, -10, 0}, {10, 10, 0}}}, 1}},
        {{{{{0, 0, 0}, {10, 0, 0}}}, 1},
         {{{{10, 10, 0}, {10, -10, 0}}}, 1},
         {{{{10, 10, 0}, {20, 5, 0}}}, 1},
         {{{{10, 0, 0}, {20, -5, 0}}}, 1},
         {{{{10, -10, 0}, {20, -15, 0}}}, 1}},
    };
    static const std::vector<PowerLine> kNone;
    return style >= 0 && style < 7 ? kLines[style] : kNone;
}

} // namespace

// The symbol's key, made from kind, effective style, direction and length. A port of style 3,
// direction 1 and length 50 becomes "PortRightOutput50". Colour, font and text offset are not part
// of it, so ports that differ in these alone share one symbol.
CString CImportProtelScm::PortSymbolName(const CPortLook& port) {
    const int style = EffectiveStyle(port.style, port.io);
    CString text = port.isPort ? "Port" : "Block Port";
    if (style >= 0 && style <= 7) text += kStyleWords[style];
    if (port.io >= 0 && port.io <= 3) text += kIoWords[port.io];
    return CString::Formatted("%s%d", text, port.length);
}

CString CImportProtelScm::PowerSymbolName(int style) {
    return style >= 0 && style < 7 ? CString(kPowerNames[style]) : CString();
}

// Draws a closed outline of length L and height H, centred on the x axis and starting at x = 0.
// Vertical styles get the shape of their horizontal counterpart, and GetPortSymbol turns it
// afterwards. Throws, before the shape is touched, if the line styles have not been prepared.
void CImportProtelScm::AddPortOutline(CShape* shape, int styleCode, int L, int H) const {
    if (!m_LineStyles[0]) throw std::invalid_argument("no line styles for a port outline");
    const int h = H / 2;
    std::vector<CPoint> points;
    switch (styleCode) {
    case 0:
    case 4: points = {{0, -h}, {0, H - h}, {L, H - h}, {L, -h}, {0, -h}}; break;
    case 1:
    case 6: points = {{0, 0}, {h, h}, {L, h}, {L, h - H}, {h, h - H}, {0, 2 * h - H}}; break;
    case 2:
    // Pointed at the far end. With L = 1270000 and H = 254000, h is 127000: the shoulders lie at x
    // = 1143000 and the tip at (1270000, 0).
    case 5: points = {{0, -h}, {0, H - h}, {L - h, H - h}, {L, H - 2 * h}, {L - h, H - 3 * h}, {0, H - 3 * h}}; break;
    default:
        // Pointed at both ends; styles 3 and 7 and unknown codes come here.
        points = {{0, 0}, {h, h}, {L - H + h, h}, {L - H + 2 * h, 0}, {L - H + h, -h}, {h, -h}, {0, 0}};
        break;
    }
    shape->DeleteAll();
    shape->Start(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) shape->LineTo(points[i]);
    shape->Close();
    // The line style exists in the design's own shape class, so a plain CShape gets the width
    // alone.
    if (auto* drawn = dynamic_cast<CDesignShape*>(shape)) drawn->lineStyle = m_LineStyles[0];
    shape->SetWidth(m_LineStyles[0]->GetWidth());
}

// Takes the style as read from the file, since it applies EffectiveStyle itself. On the arrow
// styles 1, 2, 5 and 6 an output has its pad at the flat end and an input at the tip. LeftRight
// with Output becomes style 2, whose tip is at L, so its pad is at (0, 0).
CPoint CImportProtelScm::PortPadPosition(int style, int io, int L) {
    switch (EffectiveStyle(style, io)) {
    case 0: return CPoint(L, 0);
    case 1: return io == kOutput ? CPoint(L, 0) : CPoint(0, 0);
    case 2: return io == kOutput ? CPoint(0, 0) : CPoint(L, 0);
    case 4: return CPoint(0, L);
    case 5: return io == kOutput ? CPoint(0, 0) : CPoint(0, L);
    case 6: return io == kInput ? CPoint(0, 0) : CPoint(0, L);
    case 7: return CPoint(0, L);
    default: return CPoint(0, 0);
    }
}

CSymbol* CImportProtelScm::GetPortSymbol(const CPortLook& port) {
    const CString name = PortSymbolName(port);
    // The design's document symbols are preferred over its other symbols of the same name; either
    // is returned as it is, without being redrawn.
    if (CSymbol* found = m_Design->FindDocSymbol(name)) return found;
    if (CSymbol* found = m_Design->FindSymbol(name)) return found;
    const int style = EffectiveStyle(port.style, port.io);
    CSymbol* symbol = m_Design->NewSymbol(name, port.isPort ? SymbolType::kPortOrPower : SymbolType::kBlockPort);
    symbol->SetDocSymbol(true);
    symbol->SetOrigin(CPoint(0, 0));
    SetMark(symbol, m_PortSymbolMark);

    CScmItems& items = Items();
    const int L = ScaleLength(port.length);
    CDesignShape* outline = items.AddShape(symbol, nullptr);
    AddPortOutline(outline, style, L, ScaleLength(10));
    outline->filled = true;
    outline->SetVisibility(port.colour);
    outline->SetFillVisibility(port.fillColour);
    if (IsVertical(style)) {
        CShape turned;
        POSITION pos = nullptr;
        // Both ends of each segment are turned, while the sweep stays, since a rotation does not
        // change an arc's angle. The closed flag and the width are not carried by the segments and
        // have to be set again.
        for (const CSegment* s = outline->FirstSegment(pos); s; s = outline->NextSegment(pos))
            turned.AddSegment(CSegment(Quarter(s->Start()), Quarter(s->End()), s->Sweep()));
        turned.SetClosed(true);
        turned.SetWidth(outline->GetWidth());
        // Assigns the geometry part alone, so the line style, fill and colours set above stay on
        // the outline.
        static_cast<CShape&>(*outline) = turned;
    }

    CPad* pad = symbol->AddPad(m_CrossStyle, PortPadPosition(port.style, port.io, L), nullptr);
    // The pad's own name is not to be shown; a net name text, or a port name text for a block
    // port, takes its place.
    items.DeleteItemText(pad, kPadNameText);
    const int offsets[3] = {ScaleLength(5), ScaleLength(10), ScaleLength(15)};
    // Offset codes 0, 1 and 2 put the text 5, 10 or 15 file units from the pad; other codes give
    // no offset.
    const int t = port.textOffset >= 0 && port.textOffset < 3 ? offsets[port.textOffset] : 0;
    CScmText* text = items.AddItemText(pad, port.isPort ? kSymbolNetNameText : DesignAttributeId::kPortName, CPoint(t, 0),
                                       GetTextStyle(port.fontIndex), IsVertical(style) ? kQuarterTurn : 0);
    text->alignment = 0;
    text->verticalAlignment = 5;
    return symbol;
}

// Draws one open or closed run of points as a single shape. An empty run adds no shape at all.
void CImportProtelScm::AddSymbolLines(CSymbol* symbol, const int (*points)[3], int count, int divisor,
                                      unsigned colour) {
    if (count <= 0) return;
    CDesignShape* shape = Items().AddShape(symbol, nullptr);
    // Scaled before dividing, which keeps the fraction: 5 with divisor 2 gives 127000 / 2 = 63500,
    // while dividing first would give 2 units, or 50800.
    auto at = [&](int i) { return CPoint(ScaleLength(points[i][0]) / divisor, ScaleLength(points[i][1]) / divisor); };
    shape->Start(at(0));
    for (int i = 1; i < count; ++i) {
        // The third number is the arc's angle in degrees; negative turns
        // clockwise.
        const int sweep = std::abs(points[i][2]) * 100000;
        // An angle of zero means a straight line. For the others the sign is put back after
        // scaling, so -45 gives a sweep of -4500000.
        if (sweep)
            shape->ArcTo(at(i), points[i][2] < 0 ? -sweep : sweep);
        else
            shape->LineTo(at(i));
    }
    shape->lineStyle = m_LineStyles[0];
    if (m_LineStyles[0]) shape->SetWidth(m_LineStyles[0]->GetWidth());
    shape->SetVisibility(colour);
}

CSymbol* CImportProtelScm::GetPowerSymbol(int style, unsigned colour) {
    const CString name = PowerSymbolName(style);
    if (CSymbol* found = m_Design->FindDocSymbol(name)) return found;
    if (CSymbol* found = m_Design->FindSymbol(name)) return found;
    CSymbol* symbol = m_Design->NewSymbol(name, SymbolType::kPortOrPower);
    symbol->SetDocSymbol(true);
    // One shape for each run, so a tail and its head stay separate and can have different
    // divisors.
    for (const PowerLine& line : PowerLines(style)) {
        std::vector<std::array<int, 3>> copy = line.points;
        AddSymbolLines(symbol, reinterpret_cast<const int (*)[3]>(copy.data()), static_cast<int>(copy.size()),
                       line.divisor, colour);
    }
    CPad* pad = symbol->AddPad(m_CrossStyle, CPoint(0, 0), nullptr);
    Items().DeleteItemText(pad, kPadNameText);
    return symbol;
}

// Joins open shapes of a symbol that meet until a full pass joins nothing. Every join removes one
// shape, so the loop ends. Closed shapes are not joined to others, but are tidied with the rest at
// the end.
void CImportProtelScm::JoinSymbolShapes(CBaseDesign* symbol) {
    CScmItems& items = Items();
    bool joinedAny = true;
    while (joinedAny) {
        joinedAny = false;
        // A copy of the list, taken afresh for each pass, so that deleting shapes does not disturb
        // the indices used here.
        const std::vector<CDesignShape*> shapes = items.ShapesOf(symbol);
        std::vector<bool> gone(shapes.size(), false);
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            if (gone[i] || shapes[i]->IsClosed()) continue;
            bool selfLost = false;
            std::vector<std::size_t> lost;
            for (std::size_t j = i + 1; j < shapes.size() && !selfLost; ++j) {
                if (gone[j] || shapes[j]->IsClosed()) continue;
                CShape* survivor = nullptr;
                if (!TryAndJoinShapes(*shapes[i], *shapes[j], survivor, 2)) continue;
                joinedAny = true;
                // Either of the two can survive a join. If the later one does, shape i no longer
                // stands for anything, and the inner loop must stop.
                const std::size_t loser = survivor == shapes[i] ? j : i;
                gone[loser] = true;
                lost.push_back(loser);
                selfLost = loser == i;
            }
            // Deleted after the inner loop, when the pointers are no longer compared; the gone
            // marks keep the rest of the pass from touching them.
            for (std::size_t k : lost) items.DeleteShape(shapes[k]);
            // The shape itself went into a later one: scan from the first.
            if (selfLost) break;
        }
    }
    for (CDesignShape* shape : items.ShapesOf(symbol)) shape->Tidy(true, false, true);
}

// Makes a copy named with " V2" that connects at the opposite end: the outline stays as it is, the
// pad changes ends and the name text is shifted back by the box size. The new name is recorded
// under the old one in m_MirroredNames.
CSymbol* CImportProtelScm::CreateMirroredPortSymbol(CSymbol* symbol) {
    const CString name = symbol->GetName() + " V2";
    CSymbol* copy = m_Design->NewSymbol(name, symbol->GetSymbolType());
    copy->SetDocSymbol(true);
    copy->SetOrigin(symbol->GetOrigin());
    SetMark(copy, m_PortSymbolMark);
    m_MirroredNames[symbol->GetName()] = name;
    CScmItems& items = Items();
    CBox extents;
    int lineWidth = 0;
    for (CDesignShape* shape : items.ShapesOf(symbol)) {
        CDesignShape* drawn = items.AddShape(copy, nullptr);
        // This copies the geometry; the drawing properties belong to the derived class and are
        // copied one by one below.
        static_cast<CShape&>(*drawn) = *shape;
        drawn->filled = shape->filled;
        drawn->lineStyle = shape->lineStyle;
        drawn->colour = shape->colour;
        drawn->fillColour = shape->fillColour;
        drawn->fillVisible = shape->fillVisible;
        // The box must cover all shapes before the pads are handled, as it sets how far pad and
        // text move.
        extents.Include(shape->Box());
        if (shape->lineStyle) lineWidth = shape->lineStyle->GetWidth();
    }
    // The same choice of text kind as in GetPortSymbol, so the text that shows the name is the one
    // shifted.
    const int textKind = symbol->GetSymbolType() == SymbolType::kBlockPort ? DesignAttributeId::kPortName : kSymbolNetNameText;
    for (CPad* own : symbol->Pads()) {
        const CPoint at = own->GetPosition();
        CPoint padAt = at;
        CPoint textShift;
        if (at.y == 0 && at.x == 0) {
            // A pad at the origin goes to the far right end, less one line width. Its text
            // position is relative to the pad, so it is shifted left by the box width to stay near
            // where it was.
            padAt = CPoint(extents.right - extents.left - lineWidth, 0);
            textShift = CPoint(extents.left - extents.right, 0);
        } else if (at.y == 0) {
            // A pad at the far end comes back to the origin, with the text shifted the opposite
            // way; the next branch does the same along y.
            padAt = CPoint(0, 0);
            textShift = CPoint(extents.right - extents.left, 0);
        } else if (at.x == 0) {
            padAt = CPoint(0, 0);
            textShift = CPoint(0, extents.top - extents.bottom);
        }
        CPad* pad = copy->AddPad(own->GetStyle(), padAt, own->GetLayer());
        pad->SetName(own->GetName());
        for (const auto& attribute : own->GetAttributes()) pad->SetAttribute(attribute.name, attribute.id, attribute.value);
        for (CScmText* text : items.ItemTexts(own)) {
            CScmText* moved = items.AddItemText(pad, text->kind, text->position, text->style, text->angle);
            moved->text = text->text;
            moved->alignment = text->alignment;
            moved->verticalAlignment = text->verticalAlignment;
            // Other texts keep their offset and so move along with the pad.
            if (text->kind == textKind) moved->position = text->position + textShift;
        }
    }
    return copy;
}
