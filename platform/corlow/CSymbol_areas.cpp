/*
 * Adds and walks a symbol's footprint areas, with FirstArea setting the position and leaving the
 * first step to NextArea.
 */
#include "platform/corlow/CSymbol.h"

#include "platform/corlow/VectorPositions.h"

CArea* CSymbol::AddArea() {
    // The vector holds pointers, so areas handed out earlier keep their address when it grows.
    m_footprintAreas.push_back(std::make_unique<CArea>());
    return m_footprintAreas.back().get();
}

CArea* CSymbol::FirstArea(POSITION& pos) const {
    pos = m_footprintAreas.empty() ? nullptr : vector_positions::Head();
    return NextArea(pos);
}

CArea* CSymbol::NextArea(POSITION& pos) const {
    return vector_positions::NextOwned(m_footprintAreas, pos);
}
