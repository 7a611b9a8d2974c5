// The board's *LINES* and *TEXT* sections: dimensions, call-outs and drill
// tables, free copper, board outlines and drawing; the second, empty
// *LINES* section and the bitmaps.

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"

namespace {

// Writes the board's drawn items: dimensions, call-outs and drill tables first, then copper, board
// outlines and other drawing, and in sections of their own the texts and bitmaps. The group
// writers pass their members to MarkWritten, and the later loops skip items for which IsWritten
// holds. WriteLinesSection therefore has to run before WriteTextSection, or the texts of a group
// would be written again as free texts. An item is a header with a count of pieces followed by the
// pieces, so the counting and writing loops of a group have to choose the same members.
const CBoardCopper* AsCopper(const CDesignItem* item) {
    return dynamic_cast<const CBoardCopper*>(item);
}

// Accepts null: an item without a layer counts as not electrical and is treated as drawing, not as
// copper.
bool IsElectrical(const CLayer* layer) {
    return layer && layer->IsElectrical();
}

} // namespace

// An empty name asks for the next automatic one. The item's own position is 0,0 because the pieces
// are written relative to that same origin. The net is written only for copper and the number only
// for lines, where 0 leaves the field out.
void CExportPads::WriteLineItemHeader(bool copper, const CString& name, int pieces, int number, const CNet* net,
                                      const CString& extra) {
    m_writer->WriteToken(name.IsEmpty() ? NextLineItemName() : name);
    m_writer->WriteToken(copper ? "COPPER" : "LINES");
    WritePoint(CPoint(0, 0));
    WriteInt(pieces);
    if (copper) {
        if (net) m_writer->WriteToken(net->GetName());
    } else if (number != 0) {
        WriteInt(number);
    }
    if (!extra.IsEmpty()) m_writer->WriteToken(extra);
    m_writer->EndLine();
}

void CExportPads::WriteLinesSection() {
    CPcbItems& items = m_design->PcbItems();
    CBoardItems& board = items.Board();
    m_writer->WriteToken("*LINES*");
    m_writer->EndLine();
    m_writer->EndLine();
    // Each writer takes its counter by reference and raises it only after writing an item, so a
    // group that is skipped leaves no gap in the names.
    int dimensions = 1, callOuts = 1, drillTables = 1;
    for (const auto& d : board.Dimensions()) WriteDimension(*d, dimensions);
    for (const auto& c : board.CallOuts()) WriteCallOut(*c, callOuts);
    for (const auto& t : board.DrillTables()) WriteDrillTable(*t, drillTables);

    const CPoint origin(0, 0);
    for (const auto& c : board.Coppers()) {
        // Copper with a pour mark is left out, as are members of the groups written above.
        if (!IsElectrical(c->layer) || IsWritten(*c) || GetPourMark(*c)) continue;
        WriteLineItemHeader(true, CString(), 1, 0, c->net, CString());
        WriteDrawingPiece(c->shape, c->lineStyle, c->layer, origin, c->filled, {});
    }
    // Outlines are written without an IsWritten test, and the header is put out directly because
    // its keyword is neither COPPER nor LINES.
    for (const auto& b : items.Boards()) {
        m_writer->WriteToken(NextLineItemName());
        m_writer->WriteToken("BOARD");
        WritePoint(origin);
        WriteInt(1);
        m_writer->EndLine();
        WriteDrawingPiece(*b, nullptr, b->layer, origin, false, {});
    }
    for (const auto& c : board.Coppers()) {
        // The counterpart of the first copper loop: the layer test sends each copper to just one
        // of the two. A shape without segments is skipped before its header, which would otherwise
        // announce a piece with nothing to draw.
        if (IsElectrical(c->layer) || IsWritten(*c) || c->shape.CountSegments() == 0) continue;
        WriteLineItemHeader(false, CString(), 1, 0, nullptr, CString());
        WriteDrawingPiece(c->shape, c->lineStyle, c->layer, origin, c->filled, {});
    }
    for (const auto& d : items.DocShapes()) {
        if (IsElectrical(d->layer) || IsWritten(*d) || d->CountSegments() == 0) continue;
        WriteLineItemHeader(false, CString(), 1, 0, nullptr, CString());
        WriteDrawingPiece(*d, nullptr, d->layer, origin, d->filled, {});
    }
}

void CExportPads::WriteDimension(const CDimension& dimension, int& counter) {
    const CBoardCopper* main = dimension.mainCopper;
    // Returns before any member is marked, so the coppers and texts of such a dimension are still
    // open to the later loops.
    if (!main) return;
    int coppers = 0, others = 0;
    for (CDesignItem* m : dimension.members) {
        (AsCopper(m) ? coppers : others) += 1;
        MarkWritten(*m);
    }
    const char* prefix = dimension.dimensionKind == 1 ? "HDIM%d" : dimension.dimensionKind == 2 ? "VDIM%d" : "FRDIM%d";
    static const char* const kUnits[] = {"MM", "TH", "IN", "CM", "MIL"};
    // A unit outside 0 to 4 gives empty text, so the table is never read past its ends.
    const char* units = dimension.unitsKind >= 0 && dimension.unitsKind < 5 ? kUnits[dimension.unitsKind] : "";
    // The 2 added stands for the two base points, each written below as a piece of its own: five
    // coppers give a count of 7.
    WriteLineItemHeader(IsElectrical(main->layer), CString::Formatted(prefix, counter), coppers + 2, others, nullptr,
                        CString::Formatted("%s %d", units, dimension.precision));
    // A base point is a piece without length, hence the same point twice.
    for (const CPoint& base : dimension.base) {
        m_writer->WriteToken("BASPNT 2 0");
        WriteInt(GetLayerNumber(main->layer));
        m_writer->EndLine();
        WritePoint(base);
        m_writer->EndLine();
        WritePoint(base);
        m_writer->EndLine();
    }
    int arrowLines = 0, arrowHeads = 0, extensions = 0;
    for (CDesignItem* m : dimension.members) {
        const CBoardCopper* c = AsCopper(m);
        if (!c) continue;
        std::string_view keyword;
        // The order of the members decides the numbering: the first of a kind gets the keyword
        // ending in 1, any later one the keyword ending in 2. A copper of another kind is written
        // with an empty keyword, like ordinary drawing.
        if (c->kind == 6) keyword = arrowLines++ == 0 ? "ARWLN1" : "ARWLN2";
        else if (c->kind == 7) keyword = arrowHeads++ == 0 ? "ARWHD1" : "ARWHD2";
        else if (c->kind == 5) keyword = extensions++ == 0 ? "EXTLN1" : "EXTLN2";
        WriteDrawingPiece(c->shape, c->lineStyle, c->layer, CPoint(0, 0), c->filled, keyword);
    }
    WriteGroupTexts(dimension);
    ++counter;
}

void CExportPads::WriteGroupTexts(const CBoardGroup& group) {
    // The members that are neither copper nor a free text (pads) have no
    // text to write.
    for (CDesignItem* m : group.members)
        if (const auto* text = dynamic_cast<const CFreeText*>(m)) WriteTextItem(*text, CPoint(0, 0));
}

void CExportPads::WriteCallOut(const CCallOut& callOut, int& counter) {
    const CBoardCopper* main = callOut.mainCopper;
    if (!main) return;
    int pieces = 0, texts = 0;
    for (CDesignItem* m : callOut.members) {
        // Only copper with segments counts, the same test as in the loop that writes the pieces; a
        // change to one has to be made in the other.
        if (const CBoardCopper* c = AsCopper(m)) pieces += c->shape.CountSegments() > 0 ? 1 : 0;
        else ++texts;
        MarkWritten(*m);
    }
    CString extra;
    // The style packs four choices into one number, and each switch masks out one of them.
    // 0x4102004 gives CLOSED, 4590, ANY and CHAMFER. The cases compare whole values, so a group
    // with two bits set, or none, adds no word.
    switch (callOut.style & 0xFFF) {
    case 1: extra = "NONE"; break;
    case 2: extra = "OPEN"; break;
    case 4: extra = "CLOSED"; break;
    case 8: extra = "CIRCLE"; break;
    case 0x10: extra = "SQUARE"; break;
    case 0x20: extra = "DIAMOND"; break;
    default: break;
    }
    switch (callOut.style & 0xFF000) {
    case 0x1000: extra += " FREE"; break;
    case 0x2000: extra += " 4590"; break;
    case 0x4000: extra += " 9045"; break;
    case 0x8000: extra += " CURVE"; break;
    default: break;
    }
    switch (callOut.style & 0xF00000) {
    case 0x100000: extra += " ANY"; break;
    case 0x200000: extra += " CORNER"; break;
    case 0x400000: extra += " SIDE"; break;
    case 0x800000: extra += " CORNERSIDE"; break;
    default: break;
    }
    // The unsigned mask makes the result unsigned, so the highest bit compares equal to its case
    // label, not as a negative number.
    switch (callOut.style & 0xFF000000u) {
    case 0x1000000: extra += " NONE"; break;
    case 0x2000000: extra += " RECTANGLE"; break;
    case 0x4000000: extra += " CHAMFER"; break;
    case 0x8000000: extra += " ROUNDED"; break;
    case 0x10000000: extra += " FINGER"; break;
    case 0x20000000: extra += " CIRCLE"; break;
    case 0x40000000: extra += " UNDERLINE"; break;
    case 0x80000000u: extra += " BULLETPOINT"; break;
    default: break;
    }
    extra += " " + FormatLength(callOut.first) + " " + FormatLength(callOut.second);
    WriteLineItemHeader(IsElectrical(main->layer), CString::Formatted("COUT%d", counter), pieces, texts, nullptr, extra);
    for (CDesignItem* m : callOut.members)
        if (const CBoardCopper* c = AsCopper(m); c && c->shape.CountSegments() > 0)
            WriteDrawingPiece(c->shape, c->lineStyle, c->layer, CPoint(0, 0), c->filled, {});
    WriteGroupTexts(callOut);
    ++counter;
}

// The header carries all three counts: coppers as pieces, texts as the number, and the remaining
// members in the extra text before the span name. The loops below write them in that order.
void CExportPads::WriteDrillTable(const CDrillTable& table, int& counter) {
    int coppers = 0, texts = 0, others = 0;
    for (CDesignItem* m : table.members) {
        if (AsCopper(m)) ++coppers;
        else if (dynamic_cast<const CFreeText*>(m)) ++texts;
        else ++others;
        MarkWritten(*m);
    }
    // A table that belongs to no span still needs a name in the header.
    const CString span = table.span ? table.span->name : CString("[All Layer Spans]");
    WriteLineItemHeader(false, CString::Formatted("DRILL%d", counter), coppers, texts, nullptr,
                        CString::Formatted("%d \"%s\"", others, span));
    for (CDesignItem* m : table.members)
        if (const CBoardCopper* c = AsCopper(m))
            WriteDrawingPiece(c->shape, c->lineStyle, c->layer, CPoint(0, 0), c->filled, {});
    for (CDesignItem* m : table.members)
        if (const auto* text = dynamic_cast<const CFreeText*>(m)) WriteTextItem(*text, CPoint(0, 0));
    for (CDesignItem* m : table.members) {
        const auto* pad = dynamic_cast<const CPad*>(m);
        if (!pad) continue;
        m_writer->WriteToken("ZEZOZU_FREEPAD");
        // A pad without a style gets an empty decal name, so the fields after it keep their
        // places.
        WriteNameToken(pad->GetStyle() ? GetLocalDecalName(*pad->GetStyle()) : CString());
        WritePoint(pad->GetPosition());
        WriteAngle(pad->GetRotation());
        m_writer->WriteToken("U");
        WriteInt(GetLayerNumber(pad->GetLayer()));
        m_writer->EndLine();
    }
    ++counter;
}

void CExportPads::WriteTextSection() {
    m_writer->WriteToken("*TEXT*");
    m_writer->EndLine();
    m_writer->EndLine();
    for (const auto& t : m_design->PcbItems().Texts())
        if (!IsWritten(*t)) WriteTextItem(*t, CPoint(0, 0));
}

void CExportPads::WriteRemainingCopperLines() {
    // No writer of the translator leaves copper for this section: it is
    // always its head alone.
    m_writer->WriteToken("*LINES*");
    m_writer->EndLine();
    m_writer->EndLine();
}

void CExportPads::WriteBitmaps() {
    const auto& bitmaps = m_design->PcbItems().Board().Bitmaps();
    // Without bitmaps the section is left out entirely, while the *TEXT* head is written even when
    // no text follows.
    if (bitmaps.empty()) return;
    m_writer->WriteToken("*BITMAPS*");
    m_writer->EndLine();
    m_writer->EndLine();
    for (const auto& b : bitmaps) {
        m_writer->WriteToken(b->fileName, true);
        // A bitmap on no layer is given this fixed name in place of a layer's.
        WriteNameToken(b->layer ? b->layer->GetName() : CString(".None."));
        WritePoint(b->position);
        WriteLength(b->width);
        WriteLength(b->height);
        WriteAngle(b->rotation);
        m_writer->WriteToken(b->mirrored ? "M" : "N");
        m_writer->EndLine();
    }
}
