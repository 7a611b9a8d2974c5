/*
 * Converts the lengths, fonts, line widths and pin types of a Protel schematic into the styles and
 * database units of the design. PrepareStyles has to run first: it sets the length unit that
 * ScaleLength multiplies by and fills the style tables the lookups index by width code. Font
 * styles are registered one by one through SetFontStyle and read back by GetTextStyle, which falls
 * back to a style of the design where none was registered. Lookups differ on bad input: some
 * throw, others return null or -1.
 */
#include "protelimport/schematic/CImportProtelScm.h"

#include "protelimport/entry/ImportHelpers.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/ScmItems.h"
#include "platform/wistram/CRegistry.h"

#include <stdexcept>

namespace {

// One unit of a Protel schematic is 10 mil: a tenth of the framework's base
// unit of 100 mil, in database units (100000 per millimetre).
constexpr double kHundredMil = 254000.0;
// Gives 25400 database units for one file unit, so a length of 15 becomes 381000.
constexpr double kFileUnitFactor = 0.1;

// Pad shape codes of the generated pads.
constexpr int kCrossShape = 10;
constexpr int kSquareShape = 1;

// Host pin type ids of the Protel electrical types; -1 stands for the
// design's "HiZ" type.
constexpr int kPinTypes[8] = {2, 3, 1, 4, 12, -1, 10, 8};

} // namespace

int CImportProtelScm::ScaleLength(int value) const {
    return protel::Round(value * m_LengthUnit);
}

void CImportProtelScm::PrepareStyles() {
    // Must precede every ScaleLength call below, as they all multiply by it.
    m_LengthUnit = kHundredMil * kFileUnitFactor;
    SetWindowText((m_Mask & (0x1 | 0x40)) ? 21635 : 21634);
    CScmItems& items = Items();
    m_CrossStyle = items.FindPadStyle("Cross5");
    // Styles are looked up by name before being added, so a design that already has them, as when
    // a sub-sheet is read into it, gets no duplicates.
    if (!m_CrossStyle) {
        const int w = ScaleLength(5);
        m_CrossStyle = items.AddPadStyle("Cross5", kCrossShape, w, w, 0, false, 0, 0xffff);
    }
    m_JunctionStyle = items.FindPadStyle("Junction2");
    if (!m_JunctionStyle) {
        const int w = ScaleLength(2);
        m_JunctionStyle = items.AddPadStyle("Junction2", kSquareShape, w, w, 0, true, 0, 0xffff);
    }
    if (!items.FindTextStyle("dummy")) items.AddTextStyle("dummy", ScaleLength(10), ScaleLength(1), false, nullptr);
    // Width codes 0 to 3 give 12700, 25400, 50800 and 101600 for lines and wires. Buses use 1, 2,
    // 4 and 8 file units instead, so bus code 0 is as wide as line code 1.
    const int lineWidths[4] = {ScaleLength(1) / 2, ScaleLength(1), ScaleLength(2), ScaleLength(4)};
    for (int i = 0; i < 4; ++i) {
        m_LineStyles[i] = items.FindLineStyle(lineWidths[i], 0);
        m_WireStyles[i] = items.FindTrackStyle(lineWidths[i]);
        m_BusLineStyles[i] = items.FindLineStyle(ScaleLength(1 << i), 0);
    }
    // A sub-sheet reader works with the map its parent hands it. The flag records that this reader
    // made the map itself.
    if (!m_SubSheet && !m_PartMap) {
        m_PartMap = new PartMap;
        m_OwnsPartMap = true;
    }
    ReadPinOffsets();
}

void CImportProtelScm::ReadPinOffsets() {
    CAppRegistry registry("Protel");
    // Defaults go in before the registry is asked, so neither offset is left unset.
    m_PinLogicOffset = 6;
    m_PinNumberOffset = 15;
    registry.GetValue("PinLogicOffset", m_PinLogicOffset);
    registry.GetValue("PinNumberOffset", m_PinNumberOffset);
}

void CImportProtelScm::SetFontStyle(int fontIndex, CTextStyle* style) {
    if (fontIndex < 0) throw std::invalid_argument("negative font index");
    // The index is used directly as the slot, so gaps are filled with null: index 4 in an empty
    // table makes five slots. GetTextStyle treats a null slot as a font that was not registered.
    if (static_cast<std::size_t>(fontIndex) >= m_FontStyles.size())
        m_FontStyles.resize(static_cast<std::size_t>(fontIndex) + 1, nullptr);
    m_FontStyles[static_cast<std::size_t>(fontIndex)] = style;
}

CTextStyle* CImportProtelScm::GetTextStyle(int fontIndex) {
    if (fontIndex < 0) throw std::invalid_argument(CString::Formatted("font index %d", fontIndex).str());
    if (static_cast<std::size_t>(fontIndex) < m_FontStyles.size() && m_FontStyles[static_cast<std::size_t>(fontIndex)])
        return m_FontStyles[static_cast<std::size_t>(fontIndex)];
    // The substitute is remembered for each index, so a font used by many texts is warned about
    // once. A style registered later still wins, as the table is checked first.
    if (auto it = m_FallbackStyles.find(fontIndex); it != m_FallbackStyles.end()) return it->second;
    CTextStyle* style = Items().FirstTextStyle();
    if (!style) return nullptr;
    Warning(21667, fontIndex, style->GetName());
    m_FallbackStyles[fontIndex] = style;
    return style;
}

const CLineStyle* CImportProtelScm::FindLineStyleByCodes(int widthCode, int styleCode) {
    // A bad width code, or tables not yet filled, throws, while an unknown style code returns
    // null. The other patterns are looked up with the width of the plain style, so the width code
    // holds for all of them.
    if (widthCode < 0 || widthCode > 3 || !m_LineStyles[widthCode])
        throw std::invalid_argument(CString::Formatted("line width code %d", widthCode).str());
    switch (styleCode) {
    case 0: return m_LineStyles[widthCode];
    case 1: return Items().FindLineStyle(m_LineStyles[widthCode]->GetWidth(), 3);
    case 2: return Items().FindLineStyle(m_LineStyles[widthCode]->GetWidth(), 1);
    default: return nullptr;
    }
}

const CTrackStyle* CImportProtelScm::GetWireStyle(int widthCode) const {
    return widthCode >= 0 && widthCode < 4 ? m_WireStyles[widthCode] : nullptr;
}

const CLineStyle* CImportProtelScm::GetBusLineStyle(int widthCode) const {
    return widthCode >= 0 && widthCode < 4 ? m_BusLineStyles[widthCode] : nullptr;
}

// Codes outside 0 to 7 give -1. Code 3 gives 4 from the table; code 5 holds the marker and goes to
// the design for its id.
int CImportProtelScm::PinTypeFromElectrical(int electrical) {
    if (electrical < 0 || electrical > 7) return -1;
    const int id = kPinTypes[electrical];
    // The "HiZ" type is the design's own: each design gets and keeps its id.
    if (id < 0) return Items().AddPinTypeName("HiZ", 0, 0);
    return id;
}
