// Pad stacks: the shape lines of a pad style on the top, inner and bottom
// layers and on the layers of its exceptions.

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CLayer.h"

namespace {

// What follows a shape keyword: R the pad's angle, R90 that angle turned a
// quarter, D2 .. D4 the second to fourth dimension, Z the length 0.
enum Value : char { R, R90, D2, D3, D4, Z };

// The recipe for one shape: its keyword and the values that follow it, in writing order. Only the
// first count entries mean anything; the rest are zero-filled, which reads as R, so a wrong count
// would write extra angles.
struct ShapeRow {
    std::string_view keyword;
    std::array<Value, 4> values;
    int count;
};

// Maps a shape code to its recipe. For a finger (3) at angle 0 the row yields OF, then 90, the
// second dimension and a zero length. Count has to equal the number of values listed in the row.
ShapeRow StyleRow(int shape) {
    switch (shape) {
    case 0: return {"R", {}, 0};
    case 1: return {"S", {}, 0};
    case 3: return {"OF", {R90, D2, Z}, 3};
    case 4: return {"BF", {R90, D2, Z}, 3};
    case 6: return {"CRF", {R90, D2, D3}, 3};
    case 7: return {"RRF", {R90, D2, D3}, 3};
    case 8: return {"DI", {R90, D2, Z}, 3};
    case 9: return {"OC", {}, 0};
    case 10: return {"TRI", {R90, D2, Z}, 3};
    case 11: return {"A", {D3, Z}, 2};
    case 12: return {"TGT", {D3, Z}, 2};
    case 13: return {"OFF", {R90, D2, Z}, 3};
    case 14: return {"OBF", {R90, D2, Z}, 3};
    case 15: return {"ORF", {R90, D2, Z}, 3};
    case 16: return {"ORRF", {R90, D2, D3}, 3};
    case 17: return {"OCRF", {R90, D2, D3}, 3};
    case 18: return {"CC", {R90, D3}, 2};
    case 19: return {"OCC", {R90, D3, D4}, 3};
    case 20: return {"TEE", {R, D2, D3, D4}, 4};
    case 21: return {"UH", {R, D2, D3, D4}, 4};
    case 22: return {"WDG", {R, D2, D3}, 3};
    case 23: return {"EQU", {R}, 1};
    // Codes 2 and 5 and any code outside the table are written as RF.
    default: return {"RF", {R90, D2, Z}, 3};
    }
}

// An exception differs from its pad style only for codes 20 to 23.
ShapeRow ExceptionRow(int shape) {
    switch (shape) {
    // Compared with the style's row, the angle is turned a quarter and the second dimension is
    // left out.
    case 20: return {"TEE", {R90, D3, D4}, 3};
    case 21: return {"UH", {R90, D3, D4}, 3};
    case 22: return {"WDG", {R90, D3}, 2};
    case 23: return {"EQU", {R90}, 1};
    default: return StyleRow(shape);
    }
}

int WholeDegrees(const CAngle& angle) {
    // An angle holds 100000 units per degree and the fraction is cut off, so 45.5 degrees
    // (4550000) give 45.
    return angle.Value() / 100000;
}

// Keywords for slots, without the values StyleRow ties to them. Codes 2, 5 and everything from 11
// up fall back to RF here, although StyleRow has words of its own for 11 to 23.
std::string_view SlotKeyword(int shape) {
    switch (shape) {
    case 0: return "R";
    case 1: return "S";
    case 3: return "OF";
    case 4: return "BF";
    case 6: return "CRF";
    case 7: return "RRF";
    case 8: return "DI";
    case 9: return "OC";
    case 10: return "TRI";
    default: return "RF";
    }
}

} // namespace

namespace {

// Writes the values a row asks for, in the row's order. The two writers come in as callables,
// which lets this free function serve both styles and exceptions without knowing the exporter.
// dims starts at the second dimension, so D2 reads dims[0].
template <class WriteInt, class WriteLength>
void WriteRow(const ShapeRow& row, const CAngle& angle, const std::array<int, 3>& dims, WriteInt&& writeInt,
              WriteLength&& writeLength) {
    for (int i = 0; i < row.count; ++i) {
        switch (row.values[i]) {
        case R: writeInt(WholeDegrees(angle)); break;
        // The sum is made in long long and then brought back into one turn: 300 degrees plus 90 is
        // 390 and is written as 30.
        case R90: writeInt(WholeDegrees(CAngle(CAngle::Normalized(static_cast<long long>(angle.Value()) + CAngle::kQuarterTurn)))); break;
        case D2: writeLength(dims[0]); break;
        case D3: writeLength(dims[1]); break;
        case D4: writeLength(dims[2]); break;
        case Z: writeLength(0); break;
        }
    }
}

} // namespace

void CExportPads::WritePadShape(const CPadStyle& style, bool drill, const CAngle& angle) {
    const int shape = style.GetShape();
    WriteLength(style.GetSize());
    const ShapeRow row = StyleRow(shape);
    m_writer->WriteToken(row.keyword);
    // A dimension the shape doesn't have goes in as 0, whatever the style holds for it, so a row
    // that asks for it writes a zero length.
    const std::array<int, 3> dims = {CPadStyle::HasSecondDimension(shape) ? style.GetSecondDimension() : 0,
                                     CPadStyle::HasThirdDimension(shape) ? style.GetThirdDimension() : 0,
                                     CPadStyle::HasFourthDimension(shape) ? style.GetFourthDimension() : 0};
    WriteRow(row, angle, dims, [this](int v) { WriteInt(v); }, [this](int v) { WriteLength(v); });
    if (drill) WriteDrillFields(style);
}

void CExportPads::WritePadExceptionShape(const CPadStyleException& exception, bool drill, const CAngle& angle) {
    WriteLength(exception.GetSize());
    const ShapeRow row = ExceptionRow(exception.GetShape());
    m_writer->WriteToken(row.keyword);
    const std::array<int, 3> dims = {exception.GetSecondDimension(), exception.GetThirdDimension(),
                                     exception.GetFourthDimension()};
    WriteRow(row, angle, dims, [this](int v) { WriteInt(v); }, [this](int v) { WriteLength(v); });
    // The hole comes from the pad style the exception belongs to; without that style the line ends
    // after the shape values.
    if (drill && exception.GetPadStyle()) WriteDrillFields(*exception.GetPadStyle());
}

// Closes the first line of a pad's stack. The diameter and the plating letter are written even
// when the diameter is 0, so a surface pad has these fields too.
void CExportPads::WriteDrillFields(const CPadStyle& style) {
    WriteLength(style.GetHoleDiameter());
    m_writer->WriteToken(style.IsPlated() ? "P" : "N");
    WriteSlotFields(style);
}

void CExportPads::WriteSlotFields(const CPadStyle& style) {
    const CPadSlot& slot = style.GetSlot();
    // Width 0 means a round hole or none, and the line then ends with the plating letter.
    if (slot.width == 0) return;
    // A slot lies either straight or turned a quarter; the angle of the pad doesn't enter here.
    WriteInt(slot.turned ? 90 : 0);
    WriteLength(slot.width);
    WriteLength(0);
    m_writer->WriteToken(SlotKeyword(slot.shape));
    WriteLength(slot.length);
}

// Decides whether WritePadStack may let one inner line stand for two exceptions. Codes above 5
// never count as the same, so such an exception gets its own line even if it equals the first.
bool CExportPads::SameExceptionShape(const CPadStyleException& a, const CPadStyleException& b) {
    if (a.GetShape() != b.GetShape() || a.GetSize() != b.GetSize() || a.GetShape() > 5) return false;
    const int shape = a.GetShape();
    // Codes 2 to 4 are also told apart by the second dimension; for the other codes up to 5 the
    // size settles it.
    if (shape >= 2 && shape <= 4) return a.GetSecondDimension() == b.GetSecondDimension();
    return true;
}

CString CExportPads::RemoveBlanks(const CString& text) {
    CString result = text;
    result.Remove(' ');
    return result;
}

// Sorts the exceptions into top, inner, bottom and extra first, because the head has to state the
// number of shape lines. Then come the head, the three fixed lines -2 (top), -1 (inner) and 0
// (bottom), and one line per extra exception, led by its layer number.
void CExportPads::WritePadStack(const CPadStyle& style, bool via, std::string_view pinText, const CAngle& angle) {
    const int n = m_electricalLayerCount;
    const bool drilled = style.GetHoleDiameter() > 0;
    const CPadStyleException* top = nullptr;
    const CPadStyleException* bottom = nullptr;
    const CPadStyleException* inner = nullptr;
    // The exceptions that get a line of their own after the three.
    std::vector<std::pair<int, const CPadStyleException*>> extra;
    for (int i = 0; i < style.CountExceptions(); ++i) {
        const CPadStyleException* e = style.GetException(i);
        const int layer = GetLayerNumber(e->GetLayer());
        // Without this test, layer number 0 would pass as an inner layer in the layer < n branch
        // below.
        if (layer == 0) continue;
        // Tested before the bottom layer, so that on a board with one electrical layer the
        // exception counts as top.
        if (layer == 1) {
            top = e;
        } else if (layer == n) {
            if (drilled) bottom = e;
        } else if (layer < n) {
            if (!drilled) continue;
            // The first inner exception fills the -1 line, and later ones need a line only if they
            // differ. On four layers, equal squares on 2 and 3 give a count of 3; a round pad on 3
            // instead gives 4 and a last line starting with 3.
            if (!inner) inner = e;
            else if (!SameExceptionShape(*inner, *e)) extra.emplace_back(layer, e);
        } else {
            // Layers numbered above the electrical ones keep their exceptions even when the pad
            // has no hole.
            extra.emplace_back(layer, e);
        }
    }
    if (via) {
        m_writer->WriteToken(RemoveBlanks(style.GetName()));
        WriteLength(style.GetHoleDiameter());
    } else {
        m_writer->WriteToken("PAD");
        m_writer->WriteToken(pinText);
    }
    WriteInt(3 + static_cast<int>(extra.size()));
    m_writer->EndLine();

    WriteInt(-2);
    // Only a pad gets drill fields, and only on this line; a via has already given its hole
    // diameter in the head.
    if (top) WritePadExceptionShape(*top, !via, angle);
    else WritePadShape(style, !via, angle);
    m_writer->EndLine();

    // A surface pad has nothing on the inner and bottom layers.
    auto writeDrilledLayer = [&](const CPadStyleException* exception) {
        // m_defaultPadStyle has to be set before any surface pad is written, since it is
        // dereferenced here. It goes out unturned and without drill fields.
        if (style.GetHoleDiameter() < 1) WritePadShape(*m_defaultPadStyle, false, CAngle());
        else if (exception) WritePadExceptionShape(*exception, false, angle);
        else WritePadShape(style, false, angle);
        m_writer->EndLine();
    };
    WriteInt(-1);
    writeDrilledLayer(inner);
    WriteInt(0);
    writeDrilledLayer(bottom);

    for (const auto& [layer, exception] : extra) {
        WriteInt(layer);
        WritePadExceptionShape(*exception, false, angle);
        m_writer->EndLine();
    }
}
