// Drawing pieces, text items and terminals: the records every file kind
// shares.

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignStyles.h"

#include <cmath>
#include <cstdlib>

namespace {

// A closed outline that is one whole circle: one or two arcs about one
// centre turning one full turn in one direction.
bool IsCircle(const CShape& shape) {
    const int count = shape.CountSegments();
    // Rejecting a count below 1 here is what allows the first segment to be used further down
    // without a null test.
    if (!shape.IsClosed() || count < 1 || count > 2) return false;
    POSITION pos = nullptr;
    long long sweep = 0;
    const CSegment* first = shape.FirstSegment(pos);
    CLargePoint centre = first->Centre();
    for (const CSegment* s = first; s; s = shape.NextSegment(pos)) {
        if (!s->IsArc()) return false;
        // Centres are floating point, so they may differ by up to one unit on each axis.
        if (std::fabs(s->Centre().x - centre.x) > 1.0 || std::fabs(s->Centre().y - centre.y) > 1.0) return false;
        // Arcs that turn opposite ways would double back instead of going round.
        if ((s->Sweep() > 0) != (first->Sweep() > 0)) return false;
        sweep += s->Sweep();
    }
    // Two half turns add up to one full turn and pass, in either direction; a half turn with
    // anything less does not.
    return std::llabs(sweep) == CAngle::kFullTurn;
}

// Mirrors the point through the centre: (130, 50) about (100, 50) gives (70, 50). The result is
// rounded because the centre need not lie on whole units.
CPoint Opposite(const CPoint& p, const CLargePoint& centre) {
    return CPoint(static_cast<int>(std::llround(2.0 * centre.x - p.x)), static_cast<int>(std::llround(2.0 * centre.y - p.y)));
}

} // namespace

namespace {

// Layer numbers are kept shifted in their slot, so that a layer numbered 0
// is told apart from a layer without a number.
constexpr INT_PTR kLayerNumberBias = 1 << 20;

} // namespace

// Takes the bias off again: layer 3 is stored as 1048579 and comes back as 3. No layer, a layer
// without a number and a layer numbered 0 all give 0.
int CExportPads::GetLayerNumber(const CLayer* layer) const {
    if (!layer) return 0;
    const INT_PTR value = layer->Workspace().GetValue(m_slots[kLayerNumberSlot]);
    return value == 0 ? 0 : static_cast<int>(value - kLayerNumberBias);
}

void CExportPads::SetLayerNumber(const CLayer* layer, int number) {
    // The number is the export's scratch value, not a change of the layer.
    const_cast<CLayer*>(layer)->Workspace().SetValue(m_slots[kLayerNumberSlot], number + kLayerNumberBias, true);
}

// On an electrical layer a circle is COPCIR whether filled or not, and COPCLS needs an outline
// both closed and filled, so a closed but unfilled one becomes COPOPN. A null layer counts as not
// electrical.
void CExportPads::WritePieceType(const CShape& shape, bool filled, const CLayer* layer) {
    const bool circle = IsCircle(shape);
    std::string_view keyword;
    if (layer && layer->IsElectrical()) {
        keyword = circle ? "COPCIR" : (shape.IsClosed() && filled ? "COPCLS" : "COPOPN");
    } else if (circle) {
        keyword = filled ? "FILCIR" : "CIRCLE";
    } else if (!shape.IsClosed()) {
        keyword = "OPEN";
    } else {
        keyword = filled ? "FILLED" : "CLOSED";
    }
    m_writer->WriteToken(keyword);
}

// The form of the field depends on the file being written. A PCB symbol library names the layer
// and says whether it is electrical, while the default case, which includes the board design,
// writes its number. Callers must set m_exportType beforehand.
void CExportPads::WriteLayerField(const CLayer* layer, bool forText) {
    switch (m_exportType) {
    case ExportPcbSymbolLibrary:
        if (layer) {
            m_writer->WriteToken("ZEZOZU");
            m_writer->WriteToken(layer->IsElectrical() ? "ELEC" : "NONELEC");
            m_writer->WriteToken(layer->GetName(), true);
        } else {
            WriteInt(0);
        }
        break;
    case ExportScmSymbolLibrary:
        // Texts in this library get no layer field at all, so their record is one field shorter
        // than in the other files.
        if (!forText) WriteInt(255);
        break;
    case ExportScmDesign:
        WriteInt(forText ? GetLayerNumber(layer) : 255);
        break;
    default:
        WriteInt(GetLayerNumber(layer));
        break;
    }
}

// One record for the outline and one for each cutout, as WriteDrawingPiece writes them: an outline
// with two cutouts counts 3.
int CExportPads::CountPieceRecords(const CShape& shape) {
    const auto* boundary = dynamic_cast<const CBoundaryShape*>(&shape);
    return 1 + (boundary ? boundary->CountCutouts() : 0);
}

// Writes the head line, then the corners, then any cutouts as pieces of their own. An empty
// keyword lets WritePieceType choose one; WriteCutouts passes its own.
void CExportPads::WriteDrawingPiece(const CShape& shape, const CLineStyle* lineStyle, const CLayer* layer,
                                    const CPoint& origin, bool filled, std::string_view keyword) {
    if (keyword.empty()) WritePieceType(shape, filled, layer);
    else m_writer->WriteToken(keyword);
    const bool circle = IsCircle(shape);
    // The count must match the lines WritePieceCorners writes: a square of four segments has 5
    // points because the first corner is repeated, and a circle has 2.
    WriteInt(circle ? 2 : shape.CountSegments() + 1);
    // A line style overrides the width held by the shape.
    WriteLength(lineStyle ? lineStyle->GetWidth() : shape.GetWidth());
    WriteLayerField(layer, false);
    m_writer->EndLine();
    WritePieceCorners(shape, origin);
    WriteCutouts(shape, lineStyle, layer, origin, filled);
}

// Writes one line per segment start and a last one for the final end, all relative to the origin.
// A shape without segments writes nothing.
void CExportPads::WritePieceCorners(const CShape& shape, const CPoint& origin) {
    POSITION pos = nullptr;
    const CSegment* first = shape.FirstSegment(pos);
    if (!first) return;
    if (IsCircle(shape)) {
        // The start points of the two halves.
        WritePoint(first->Start() - origin);
        m_writer->EndLine();
        WritePoint(Opposite(first->Start(), first->Centre()) - origin);
        m_writer->EndLine();
        return;
    }
    const CSegment* last = first;
    for (const CSegment* s = first; s; s = shape.NextSegment(pos)) {
        WritePoint(s->Start() - origin);
        if (s->IsArc()) {
            WriteArcAngle(CAngle(CAngle::kQuarterTurn), false);
            WriteArcAngle(CAngle(std::abs(s->Sweep())), s->IsAntiClockwise());
            for (int i = 0; i < 4; ++i) WriteInt(0);
        }
        m_writer->EndLine();
        last = s;
    }
    // For a closed outline this is the first corner again, for an open one its far end; the head
    // has counted it in both cases.
    WritePoint(last->End() - origin);
    m_writer->EndLine();
}

// Calls back into WriteDrawingPiece for each cutout, with the line style, layer and origin of the
// outline around it. Shapes that are not a CBoundaryShape have no cutouts.
void CExportPads::WriteCutouts(const CShape& shape, const CLineStyle* lineStyle, const CLayer* layer,
                               const CPoint& origin, bool filled) {
    const auto* boundary = dynamic_cast<const CBoundaryShape*>(&shape);
    if (!boundary) return;
    POSITION pos = nullptr;
    for (const CShape* cutout = boundary->FirstCutout(pos); cutout; cutout = boundary->NextCutout(pos)) {
        // With headers on, each cutout is a line item with its own name, which is why
        // CountDrawingPieces then leaves cutouts out of a symbol's count.
        if (m_cutoutHeaders) {
            m_writer->WriteToken(NextLineItemName());
            m_writer->WriteToken("COPCUT");
            WritePoint(CPoint(0, 0));
            WriteInt(1);
            WriteInt(0);
            m_writer->EndLine();
        }
        WriteDrawingPiece(*cutout, lineStyle, layer, origin, filled, IsCircle(*cutout) ? "CIRCUT" : "COPCUT");
    }
}

void CExportPads::WriteTextItem(const CFreeText& text, const CPoint& origin) {
    // CountTextItems leaves out empty texts too, so a count made with it agrees with the records
    // written here.
    if (text.GetText().IsEmpty()) return;
    WritePoint(text.GetPosition() - origin);
    // Turns the stored angle into degrees: an angle of half of kHalfTurn gives 90.
    WriteReal(text.GetAngle().Value() * 180.0 / CAngle::kHalfTurn);
    WriteLayerField(text.GetLayer(), true);
    const CTextStyle* style = text.GetStyle();
    WriteLength(style ? style->GetHeight() : 0);
    WriteLength(style ? style->GetLineWidth() : 0);
    m_writer->WriteToken(text.IsMirrored() ? "M" : "N");
    if (style && style->IsTypeFont()) m_writer->WriteToken(style->GetTypeFont()->GetName(), true);
    m_writer->EndLine();
    m_writer->WriteToken(text.GetText());
    m_writer->EndLine();
}

// Without a label position the pad's own position is written a second time with alignment 0, so
// the fields up to there are the same in number for every terminal. The layer name follows only
// when the pad has a layer.
void CExportPads::WriteTerminal(const CFreePad& pad, const CPoint& origin) {
    m_writer->WriteRaw("T");
    WritePoint(pad.GetPosition() - origin);
    const CValuePosition* label = pad.FindValuePosition(64, false);
    WritePoint((label ? label->GetPosition() : pad.GetPosition()) - origin);
    WriteInt(label ? label->alignment : 0);
    if (pad.GetLayer()) m_writer->WriteToken(pad.GetLayer()->GetName(), true);
    m_writer->EndLine();
}

// Coppers without segments are not counted. A copper with two cutouts counts 1 when
// m_cutoutHeaders is set and 3 when it is not.
int CExportPads::CountDrawingPieces(const CSymbol& symbol) const {
    int count = 0;
    for (int i = 0; i < symbol.CountCoppers(); ++i) {
        const CShape& shape = symbol.GetCopper(i)->GetShape();
        if (shape.CountSegments() > 0) count += m_cutoutHeaders ? 1 : CountPieceRecords(shape);
    }
    return count;
}

int CExportPads::CountTextItems(const CSymbol& symbol) {
    int count = 0;
    for (int i = 0; i < symbol.CountTexts(); ++i)
        if (!symbol.GetText(i)->GetText().IsEmpty()) ++count;
    return count;
}
