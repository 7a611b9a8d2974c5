/*
 * Walks the templates poured on a layer and the layers it stands for. Each First call resets the
 * position and returns what Next gives, so callers loop until null.
 */
#include "platform/corlow/CLayer.h"

#include "platform/corlow/CCommonShape.h"
#include "platform/corlow/VectorPositions.h"

#include <cstdint>

using vector_positions::Head;
using vector_positions::NextIn;

CTemplateShape* CLayer::FirstTemplate(POSITION& pos) const {
    pos = Head();
    return NextTemplate(pos);
}

CTemplateShape* CLayer::NextTemplate(POSITION& pos) const {
    CTemplateShape* const* entry = NextIn(m_templates, pos);
    return entry ? *entry : nullptr;
}

CLayer* CLayer::FirstLayer(POSITION& pos) const {
    pos = Head();
    return NextLayer(pos);
}

CLayer* CLayer::NextLayer(POSITION& pos) const {
    if (m_members.empty()) {
        // A plain layer stands for itself alone.
        const bool first = pos == Head();
        // Any position but the head ends the walk, so 2 makes the next call return null instead of
        // giving the layer again.
        pos = first ? reinterpret_cast<POSITION>(std::uintptr_t{2}) : nullptr;
        return first ? const_cast<CLayer*>(this) : nullptr;
    }
    CLayer* const* entry = NextIn(m_members, pos);
    return entry ? *entry : nullptr;
}
