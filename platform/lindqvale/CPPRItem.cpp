/*
 * Walks an item's shapes in order, with pos as the next index.
 */
#include "platform/lindqvale/CPPRItem.h"

const CShape* CPPRItem::FirstShape(std::size_t& pos) const {
    pos = 0;
    return NextShape(pos);
}

const CShape* CPPRItem::NextShape(std::size_t& pos) const {
    if (pos >= m_shapes.size()) return nullptr;
    return m_shapes[pos++].get();
}
