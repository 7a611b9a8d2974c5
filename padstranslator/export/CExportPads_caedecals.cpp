// CAE decals: the schematic symbol library (.c).

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/DesignStyles.h"
#include "platform/corlow/CSymbol.h"

#include <map>

namespace {

// The label style of a symbol without one: 50 mil high, 10 mil strokes.
const CTextStyle& DefaultLabelStyle() {
    // Lengths here have 2540 units to the mil: 127000 / 2540 = 50 and 25400 / 2540 = 10.
    static const CTextStyle style("", 127000, 25400);
    return style;
}

// The default applies both when there is no label and when the label carries no style.
const CTextStyle& LabelStyleOf(const CValuePosition* label) {
    return label && label->GetStyle() ? *label->GetStyle() : DefaultLabelStyle();
}

// The pins a CAE decal writes: by terminal number 1 .. the pad count, the
// later of two pads sharing a number.
std::map<int, const CFreePad*> IndexPins(const CSymbol& symbol) {
    std::map<int, const CFreePad*> pins;
    for (int i = 0; i < symbol.CountPads(); ++i) {
        const CFreePad* pad = symbol.GetPad(i);
        // With three pads numbered 1, 2 and 7, the 7 is above the pad count and is left out, so
        // two pins remain. The map also puts them in ascending order, whatever the pad order.
        if (pad->GetNumber() >= 1 && pad->GetNumber() <= symbol.CountPads()) pins[pad->GetNumber()] = pad;
    }
    return pins;
}

} // namespace

bool CExportPads::WriteCaeDecalLibrary() {
    return WriteSymbolLibrary(true);
}

void CExportPads::WriteCaeDecal(const CSymbol& symbol) {
    const CPoint& origin = symbol.GetOrigin();
    const std::map<int, const CFreePad*> pins = IndexPins(symbol);
    const int texts = CountTextItems(symbol);
    const bool library = m_exportType != ExportScmDesign;

    m_writer->WriteToken(symbol.GetName(), true);
    WritePoint(origin);
    WriteInt(CountDrawingPieces(symbol));
    // The count is taken from the map, not from CountPads, so it matches the pin records written
    // below even when pads were dropped or shared a number.
    WriteInt(static_cast<int>(pins.size()));
    if (!library) {
        WriteInt(0);
        WriteInt(0);
    }
    // A decal without texts leaves this field out instead of writing 0.
    if (texts != 0) WriteInt(texts);
    m_writer->EndLine();
    WriteCaeDecalLabels(symbol.FindValuePosition(1, false), origin);
    if (library) WriteCaeDecalTextSizes(symbol);
    for (int i = 0; i < symbol.CountCoppers(); ++i) {
        const CFreeCopper& copper = *symbol.GetCopper(i);
        // Empty shapes give no piece. The head has already announced CountDrawingPieces, so a
        // change to this test must agree with that count.
        if (copper.GetShape().CountSegments() == 0) continue;
        WriteDrawingPiece(copper.GetShape(), copper.GetLineStyle(), nullptr, origin, copper.IsFilled(), {});
    }
    for (int i = 0; i < symbol.CountTexts(); ++i) WriteTextItem(*symbol.GetText(i), origin);
    for (const auto& [number, pad] : pins) {
        WriteCaeDecalPin(*pad, origin);
        // In a library each pin takes a second line; in a design file it ends after the first.
        if (!library) continue;
        m_writer->WriteToken("P-250  5     0     0     4");
        m_writer->EndLine();
    }
    m_writer->EndLine();
}

// Writes four label positions, each one and a half text heights below the last. The default style
// gives 127000 + 63500 = 190500, so the labels step down by 75 mil. A library keeps all four on
// one line and leaves the sizes to WriteCaeDecalTextSizes, while a design file gives each label
// its own line with its size and font.
void CExportPads::WriteCaeDecalLabels(const CValuePosition* label, const CPoint& origin) {
    const CTextStyle& style = LabelStyleOf(label);
    CPoint point = label ? label->GetPosition() - origin : CPoint(0, 0) - origin;
    const CAngle angle = label ? label->GetAngle() : CAngle();
    const int spacing = style.GetHeight() + style.GetHeight() / 2;
    const bool library = m_exportType != ExportScmDesign;
    for (int i = 0; i < 4; ++i) {
        WritePoint(point);
        WriteAngle(angle);
        m_writer->WriteToken("0");
        if (!library) {
            WriteLength(style.GetHeight());
            WriteLength(style.GetLineWidth());
            if (style.IsTypeFont()) m_writer->WriteToken(style.GetTypeFont()->GetName(), true);
            m_writer->EndLine();
        }
        point.y -= spacing;
    }
    if (library) m_writer->EndLine();
}

// Looks up the same value position as the label call in WriteCaeDecal, so sizes and positions
// describe the same label. The height and width pair is written twice, followed by one optional
// font name.
void CExportPads::WriteCaeDecalTextSizes(const CSymbol& symbol) {
    const CTextStyle& style = LabelStyleOf(symbol.FindValuePosition(1, false));
    m_writer->WriteToken("0");
    for (int i = 0; i < 2; ++i) {
        WriteLength(style.GetHeight());
        WriteLength(style.GetLineWidth());
    }
    if (style.IsTypeFont()) m_writer->WriteToken(style.GetTypeFont()->GetName(), true);
    m_writer->EndLine();
}

// The pad serves as its own source of value positions.
void CExportPads::WriteCaeDecalPin(const CFreePad& pad, const CPoint& origin) {
    WriteCaeDecalPin(pad.GetPosition(), pad.GetStyle(), pad, origin);
}

void CExportPads::WriteCaeDecalPin(const CPoint& position, const CPadStyle* style, const CValuePositions& labels,
                                   const CPoint& origin) {
    m_writer->WriteRaw("T");
    WritePoint(position - origin);
    const CValuePosition* number = labels.FindValuePosition(64, false);
    const CValuePosition* name = labels.FindValuePosition(32, false);
    // Label offsets are relative to the pin, not to the decal origin: a pin at (100, 0) with its
    // number at (120, 10) gives (20, 10). A missing label gives (0, 0).
    WritePoint(number ? number->GetPosition() - position : CPoint(0, 0));
    WritePoint(name ? name->GetPosition() - position : CPoint(0, 0));
    WriteInt(0);
    if (m_exportType == ExportScmDesign) {
        m_writer->WriteToken("ZEZOZU");
        WriteNameToken(NamedPadStyle(style) ? NamedPadStyle(style)->GetName() : CString());
    } else {
        // Without a style the pin is written as ROUND with size 0.
        const int shape = style ? style->GetShape() : 0;
        m_writer->WriteToken(shape == 0 ? "ROUND" : (shape == 5 ? "CROSS" : "SQUARE"));
        WriteLength(style ? style->GetSize() : 0);
    }
    WriteInt(number ? number->alignment : 0);
    WriteInt(name ? name->alignment : 0);
    // The angle value is divided by 100000, so 9000000 is written as 90; a missing label gives 0.
    m_writer->WriteToken(CString::Formatted("NUMR%d NAMR%d", number ? number->GetAngle().Value() / 100000 : 0,
                                            name ? name->GetAngle().Value() / 100000 : 0));
    m_writer->EndLine();
}
