/*
 * Keeps two separate lists, areas and rule check areas, each grown by its Add method, which
 * returns a pointer to the new empty area, and walked by a First call that sets the position and
 * Next calls that move it on.
 */
#include "platform/corlow/CDesign.h"

#include "platform/corlow/VectorPositions.h"

using vector_positions::Head;
using vector_positions::NextOwned;

CArea* CDesign::AddArea() {
    m_designAreas.push_back(std::make_unique<CArea>());
    return m_designAreas.back().get();
}

CArea* CDesign::FirstArea(POSITION& pos) const {
    pos = Head();
    return NextArea(pos);
}

CArea* CDesign::NextArea(POSITION& pos) const {
    return NextOwned(m_designAreas, pos);
}

CArea* CDesign::AddRuleCheckArea() {
    m_ruleCheckAreas.push_back(std::make_unique<CArea>());
    return m_ruleCheckAreas.back().get();
}

CArea* CDesign::FirstRuleCheckArea(POSITION& pos, bool all) const {
    pos = Head();
    return NextRuleCheckArea(pos, all);
}

CArea* CDesign::NextRuleCheckArea(POSITION& pos, bool) const {
    return NextOwned(m_ruleCheckAreas, pos);
}
