/*
 * Edits the contents of symbols in place and copies them onto instances. TransformSymbol and
 * ClearSymbolContents work directly on the drawing they are given, while PlaceInstancePads reads a
 * symbol and writes only to the instance. An instance holds its own copies of pads, pad texts and
 * value positions, so after a change to the symbol they stay as they were until PlaceInstancePads
 * runs for that instance.
 */
#include "platform/corlow/SymbolTransform.h"

#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/ScmItems.h"
#include "platform/corlow/ShapeTransform.h"
#include "platform/pellan/PointFunctions.h"

namespace {

// Adds as long long, so that neither the sum nor a negated angle is cut short before
// CAngle::Normalized folds it.
int Sum(long long a, long long b) {
    return CAngle::Normalized(a + b);
}

} // namespace

void TransformSymbol(CScmItems& items, CSymbol& symbol, bool mirror, const CAngle& turn) {
    if (!mirror && turn.Value() == 0) return;
    // Mirroring must come before the turn. With a quarter turn, (10, 0) first becomes (-10, 0) and
    // ends at the opposite end of the y axis from where turning first would put it.
    auto map = [mirror, turn](const CPoint& p) {
        return PointRotate(CPoint(mirror ? -p.x : p.x, p.y), CPoint(), turn);
    };
    // A mirrored angle runs the other way, so it is negated before the turn is added: in degrees,
    // 30 mirrored and turned by 90 gives -30 + 90 = 60.
    auto angle = [mirror, turn](long long a) { return Sum(mirror ? -a : a, turn.Value()); };
    auto moveTexts = [&](const CDesignItem* owner) {
        for (CScmText* text : items.ItemTexts(owner)) {
            text->position = map(text->position);
            text->angle = angle(text->angle);
        }
    };
    for (CPad* pad : symbol.Pads()) {
        pad->SetPosition(map(pad->GetPosition()));
        // Called after SetPosition so that the shape is placed with the new position.
        pad->PlaceShape();
        moveTexts(pad);
    }
    moveTexts(&symbol);
    for (CDesignShape* shape : items.ShapesOf(&symbol)) TransformShape(*shape, map, mirror);
    for (CValuePosition& v : symbol.ValuePositions().Values()) {
        v.position = map(v.position);
        v.angle = CAngle(angle(v.angle.Value()));
        // Toggled rather than set, so that mirroring a second time restores the flag.
        if (mirror) v.mirrored = !v.mirrored;
    }
}

void ClearSymbolContents(CScmItems& items, CBaseDesign& drawing) {
    // The loops here delete what they walk over, so they need Pads, ItemTexts and ShapesOf to
    // return lists that the deletions do not change.
    for (CPad* pad : drawing.Pads()) {
        // Texts are looked up by their owning pad, so they have to go while the pad still exists.
        for (CScmText* text : items.ItemTexts(pad)) items.DeleteText(text);
        drawing.DeletePad(pad);
    }
    for (CScmText* text : items.ItemTexts(&drawing)) items.DeleteText(text);
    for (CDesignShape* shape : items.ShapesOf(&drawing)) items.DeleteShape(shape);
    if (auto* symbol = dynamic_cast<CSymbol*>(&drawing)) symbol->ValuePositions().Values().clear();
}

void PlaceInstancePads(CScmItems& items, CSymbolInstance& instance) {
    // The old pads go first, so repeated calls do not pile up copies. Pointers to them must not be
    // kept across this call.
    for (CPad* pad : instance.Pads()) {
        for (CScmText* text : items.ItemTexts(pad)) items.DeleteText(text);
        instance.DeletePad(pad);
    }
    CSymbol* symbol = instance.GetSymbol();
    // Without a symbol the instance is left with no pads, and its value positions stay untouched.
    if (!symbol) return;
    const CPoint origin = symbol->GetOrigin();
    for (CPad* own : symbol->Pads()) {
        // ToBoard gets positions relative to the symbol's origin: a pad at (150, 100) with the
        // origin at (100, 100) goes in as (50, 0).
        CPad* pad = instance.AddPad(own->GetStyle(), instance.ToBoard(own->GetPosition() - origin), own->GetLayer());
        pad->SetName(own->GetName());
        pad->SetPinName(own->GetPinName());
        for (const auto& attribute : own->GetAttributes()) pad->SetAttribute(attribute.name, attribute.id, attribute.value);
        for (CScmText* text : items.ItemTexts(own)) {
            CScmText* copy = items.AddItemText(pad, text->kind, instance.ToBoard(text->position - origin), text->style,
                                               instance.AngleToBoard(CAngle(text->angle)).Value());
            copy->text = text->text;
            copy->alignment = text->alignment;
            copy->verticalAlignment = text->verticalAlignment;
            copy->displayed = text->displayed;
        }
    }
    instance.ValuePositions().Values().clear();
    // Taken by value, so that the changes below do not reach the symbol's own entry.
    for (CValuePosition v : symbol->ValuePositions().Values()) {
        v.position = instance.ToBoard(v.position - origin);
        v.angle = instance.AngleToBoard(v.angle);
        // Two mirrorings cancel out: a mirrored entry on a mirrored instance ends up unmirrored.
        if (instance.IsMirrored()) v.mirrored = !v.mirrored;
        instance.ValuePositions().Add(v);
    }
}
