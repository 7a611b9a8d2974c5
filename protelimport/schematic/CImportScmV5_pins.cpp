// The record schematic reader: pin records, which become pins of the part's
// gates or body and, in the gate's symbol, the pin's line, decorations, pad
// and texts.
#include "protelimport/schematic/CImportScmV5.h"

#include "protelimport/entry/CComponentInfo.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/ItemClasses.h"
#include "platform/corlow/ScmItems.h"
#include "platform/pellan/PointFunctions.h"

namespace {

constexpr int kPinNumberText = 6;
constexpr int kPinNameText = 7;
constexpr int kByPinName = 1;
// These three are bits of PINCONGLOMERATE, whose lowest two bits hold the orientation in quarter
// turns. A value of 26 is 16 + 8 + 2: orientation 2, name and number shown, pin not hidden.
constexpr int kHiddenBit = 4;
constexpr int kNameShownBit = 8;
constexpr int kNumberShownBit = 16;
// The pin type of an electrical type outside 0 to 7: passive.
constexpr int kPassiveElectrical = 3;

// Compares without regard to case. The names in a gate's list are pin numbers as the records give
// them, so this tells whether a gate already has the pin.
bool HasPin(const std::vector<CPartPin>& pins, const CString& name) {
    for (const CPartPin& pin : pins)
        if (pin.GetName().CompareNoCase(name) == 0) return true;
    return false;
}

} // namespace

// Reads the whole record, then decides where the pin goes: to the part's body when it is not
// drawn, otherwise to a gate and its symbol. Only a bad owner key fails the record. A pin outside
// the first pass, without an owner, or on a finished part or gate is skipped with true.
bool CImportScmV5::ReadPin() {
    m_SkipOwnedParameters = false;
    OwnerKeys owner;
    PinLook look;
    int electrical = 0;
    bool bad = false;
    CString key, ignored;
    while (NextKey(key)) {
        if (ReadOwnerKey(key, owner, bad)) continue;
        if (key.CompareNoCase("PINCONGLOMERATE") == 0) ReadInt(look.conglomerate);
        else if (key.CompareNoCase("ELECTRICAL") == 0) ReadInt(electrical);
        else if (key.CompareNoCase("PINLENGTH") == 0) ReadLength(look.length);
        else if (key.CompareNoCase("PINLENGTH_FRAC") == 0) AddFraction(look.length);
        else if (key.CompareNoCase("NAME") == 0) ReadString(look.name);
        else if (key.CompareNoCase("DESIGNATOR") == 0) ReadString(look.number);
        else if (key.CompareNoCase("SYMBOL_OUTEREDGE") == 0) ReadInt(look.outerEdge);
        else if (key.CompareNoCase("SYMBOL_INNEREDGE") == 0) ReadInt(look.innerEdge);
        else if (key.CompareNoCase("COLOR") == 0) {
            int colour = 0;
            ReadInt(colour);
            look.colour = static_cast<unsigned>(colour) & 0xffffff;
        } else if (!ReadLocationKey(key, look.base)) {
            ReadString(ignored);
        }
    }
    if (bad) return Fail();
    const CComponentInfo* entry = OwnerEntry(owner.index);
    if (!entry || !m_Phase1) return true;
    CPart* part = OwnerPart(entry);
    if (!part || IsPartDone(part)) return true;
    const int type = PinTypeFromElectrical(electrical >= 0 && electrical <= 7 ? electrical : kPassiveElectrical);
    const CString logicName = ConvertProtelText(look.name);
    // A pin without length, or one named exactly NC, has nothing to draw. The test uses the raw
    // name, before ConvertProtelText, and is case-sensitive.
    const bool visible = look.length > 0 && look.name.Compare("NC") != 0;
    const CString& number = look.number;

    auto addBodyPin = [&] {
        const CPartBody* body = part->GetBody();
        // The same pin can arrive in more than one record, so an existing pin of that number is
        // left as it is.
        if (body && body->FindPin(kByPinName, number)) return;
        CPartPin* pin = part->AddPin(CString(), number, number);
        pin->SetLogicName(logicName);
        pin->SetPinType(type);
    };
    auto addGatePin = [&](CGate* gate, CSymbol* symbol) {
        // Counted before DrawPin adds its pad, so a symbol with three pads gives "4". The gate's
        // pin and the symbol's pad share this name, which is what ties them together.
        const CString padName = CString::Formatted("%d", symbol->GetPadCount() + 1);
        CPartPin pin(padName, number, number);
        pin.SetLogicName(logicName);
        pin.SetPinType(type);
        gate->Pins().push_back(pin);
        // The base is converted on a copy. A pin for all gates runs through here once per gate,
        // and converting look itself would apply the owner's placement again each time.
        PinLook at = look;
        at.base = ToOwnerPoint(owner.index, look.base);
        DrawPin(symbol, padName, at);
    };

    CPartBody* body = part->GetBody();
    // Part ids count from 1 and gates from 0, hence the k - 1 below. An id of -1 names no single
    // gate.
    const int k = owner.partId;
    if (k != -1) {
        if (k < 1 || k - 1 >= GateCount(part) || IsGateDone(part, k - 1) || !body || !body->GetGate(k - 1)) return true;
        if (!visible) {
            addBodyPin();
        } else if (CSymbol* symbol = OwnerSymbol(part, k, owner.displayMode)) {
            addGatePin(body->GetGate(k - 1), symbol);
        }
        return true;
    }
    // A pin for all gates that is not drawn is added once to the body instead of once to each
    // gate.
    if (!visible || (look.conglomerate & kHiddenBit)) {
        addBodyPin();
        return true;
    }
    if (!body) return true;
    for (int i = 0; i < body->GetGateCount(); ++i) {
        // While a single part is being read, only its gate receives the pin; a current id of -1
        // lets all gates through.
        if (m_CurrentPartId != -1 && i != m_CurrentPartId - 1) continue;
        CGate* gate = body->GetGate(i);
        CSymbol* symbol = OwnerSymbol(part, i + 1, owner.displayMode);
        // Without this check, a repeated record would give the gate a second pin and pad for the
        // same number.
        if (symbol && !HasPin(gate->Pins(), number)) addGatePin(gate, symbol);
    }
    return true;
}

// Lays everything out for orientation 0, with the pin running from its base towards larger x and
// the pad at the far end, and only then turns it about the base. New decorations should be added
// to shapes before that turn. The base must already be in the symbol's coordinates.
void CImportScmV5::DrawPin(CSymbol* symbol, const CString& padName, const PinLook& pin) {
    CScmItems& items = Items();
    const int o = pin.conglomerate & 3;
    SetAttributeColour(kPinNumberText, static_cast<int>(pin.colour));
    SetAttributeColour(kPinNameText, static_cast<int>(pin.colour));
    SetClassColour(ItemClass<CPad>(), static_cast<int>(pin.colour));
    const int t = ScaleLength(5);
    const int x = pin.base.x;
    const int y = pin.base.y;
    const CPoint& base = pin.base;
    const CAngle turn(o * CAngle::kQuarterTurn);

    std::vector<CShape> shapes;
    CShape line;
    // Outer edge 1 puts a circle of diameter t at the base, so the line starts beyond it. With t
    // at 50 the circle is centred at x + 25 and the line begins at x + 50.
    line.Start(CPoint(pin.outerEdge == 1 ? x + t : x, y));
    line.LineTo(CPoint(x + pin.length, y));
    shapes.push_back(line);
    if (pin.outerEdge == 1) shapes.push_back(CShape::Circle(CPoint(x + t / 2, y), t / 2));
    if (pin.innerEdge == 3) {
        CShape clock;
        clock.Start(CPoint(x, y + t / 2));
        clock.LineTo(CPoint(x - t / 2, y));
        clock.LineTo(CPoint(x, y - t / 2));
        shapes.push_back(clock);
    }
    if (pin.outerEdge == 17) {
        CShape slant;
        slant.Start(CPoint(x, y + t / 3));
        slant.LineTo(CPoint(x + t / 2, y));
        shapes.push_back(slant);
    }
    CPoint padAt(x + pin.length, y);
    CPoint numberAt(x + ScaleLength(m_PinNumberOffset), y);
    CPoint nameAt(x - ScaleLength(m_PinLogicOffset), y);
    if (o != 0) {
        // The shapes turn about the pin's base, which stays fixed, so the pin remains attached
        // where the record put it.
        for (CShape& shape : shapes) shape.RotateBy(turn, base);
        padAt = PointRotate(padAt, base, turn);
        numberAt = PointRotate(numberAt, base, turn);
        if (o != 1) nameAt = PointRotate(nameAt, base, turn);
    }
    for (const CShape& shape : shapes) AddDrawing(symbol, shape, m_LineStyles[0], pin.colour, false, nullptr);

    CPad* pad = symbol->AddPad(m_CrossStyle, padAt, nullptr);
    pad->SetName(padName);
    CTextStyle* style = GetTextStyle(m_SystemFont);
    // Orientations 1 and 3 are upright pins, and their texts are turned to run along them.
    const int textAngle = (o == 1 || o == 3) ? CAngle::kQuarterTurn : 0;
    // A number the pin does not show is kept, not displayed.
    CScmText* number = items.AddItemText(pad, kPinNumberText, numberAt, style, textAngle);
    number->text = pin.number;
    // The number and the name sit on opposite sides of the base, so each is given alignment 1 in
    // just the orientations where the other is not.
    if (o == 2 || o == 3) number->alignment = 1;
    number->displayed = (pin.conglomerate & kNumberShownBit) != 0;
    // Unlike the number, a name that is not shown gets no text item at all.
    if (pin.conglomerate & kNameShownBit) {
        CScmText* text = items.AddItemText(pad, kPinNameText, nameAt, style, textAngle);
        text->text = ConvertProtelText(pin.name);
        if (o == 0 || o == 1) text->alignment = 1;
        text->verticalAlignment = 5;
    }
}
