/*
 * Lets a symbol drop a text, move its drawing and report its extents, adding its own items to what
 * CBaseDesign does for the rest.
 */
#include "platform/corlow/CSymbol.h"

#include "platform/corlow/ShapeTransform.h"

#include <algorithm>

// Matches by address and destroys the text, so the caller's pointer is dead afterwards; an address
// not in the list changes nothing.
void CSymbol::DeleteText(const CFreeText* text) {
    std::erase_if(m_texts, [text](const auto& t) { return t.get() == text; });
}

void CSymbol::ShiftBy(const CPoint& offset, bool redraw, void* undo) {
    CBaseDesign::ShiftBy(offset, redraw, undo);
    auto moved = [&](const CPoint& p) { return CPoint(p.x + offset.x, p.y + offset.y); };
    for (const auto& s : m_docShapes) ShiftShape(*s, offset);
    for (const auto& a : m_areas) ShiftShape(*a, offset);
    for (auto& t : m_texts) t->SetPosition(moved(t->GetPosition()));
    for (CValuePosition& v : m_valuePositions.Values()) v.position = moved(v.position);
}

CBox CSymbol::GetExtents() const {
    CBox box = CBaseDesign::GetExtents();
    for (const auto& s : m_docShapes)
        if (!s->IsEmpty()) box.Include(s->Box());
    for (const auto& a : m_areas)
        if (!a->IsEmpty()) box.Include(a->Box());
    // A text widens the box by its position alone, not by the room its characters take.
    for (const auto& t : m_texts) box.Include(t->GetPosition());
    return box;
}
