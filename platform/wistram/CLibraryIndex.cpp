/*
 * Holds the items in a vector and walks them by positions that encode a place, not an address. An
 * attribute number indexes both the index's m_attributes and each item's m_values, so Add and
 * AddAttribute keep the two equally long. Items sit behind unique_ptr, so a pointer handed out
 * survives growth of the vector and lasts until ClearList or the end of the index.
 */
#include "platform/wistram/CLibraryIndex.h"

namespace {
// Positions are an item's place plus one, so that null is before the first.
std::size_t PlaceOf(POSITION position) { return reinterpret_cast<std::uintptr_t>(position); }
// The item at place 0 gets position 1, and PlaceOf turns that into 1, the place of the item after
// it.
POSITION PositionAfter(std::size_t place) { return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(place + 1)); }
const CString kEmpty;
} // namespace

bool CLibraryItem::GetAttribute(int attribute, CString& value) const {
    if (attribute < 0 || attribute >= static_cast<int>(m_values.size())) return false;
    value = m_values[static_cast<std::size_t>(attribute)];
    return true;
}

const CString& CLibraryItem::GetAttribute(int attribute) const {
    if (attribute < 0 || attribute >= static_cast<int>(m_values.size())) return kEmpty;
    return m_values[static_cast<std::size_t>(attribute)];
}

void CLibraryItem::SetAttribute(int attribute, const CString& value) {
    if (attribute >= 0 && attribute < static_cast<int>(m_values.size())) m_values[static_cast<std::size_t>(attribute)] = value;
}

int CLibraryIndex::AddAttribute(const CString& name) {
    m_attributes.push_back(name);
    for (auto& item : m_items) item->m_values.resize(m_attributes.size());
    return static_cast<int>(m_attributes.size()) - 1;
}

int CLibraryIndex::FindAttribute(const CString& name) const {
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i].CompareNoCase(name.str()) == 0) return static_cast<int>(i);
    return -1;
}

CLibraryItem* CLibraryIndex::Add(POSITION& position, const CString& name) {
    // A position already stands for the place behind its item, so it serves unchanged as the
    // insertion place. Items from there on move up by one, and older positions beyond it then
    // stand for other items.
    std::size_t place = position ? PlaceOf(position) : m_items.size();
    // A position kept from before ClearList can lie past the end; the item is then appended.
    if (place > m_items.size()) place = m_items.size();
    auto item = std::make_unique<CLibraryItem>(name, m_attributes.size());
    CLibraryItem* added = item.get();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(place), std::move(item));
    position = PositionAfter(place);
    return added;
}

CLibraryItem* CLibraryIndex::First(POSITION& position) const {
    position = nullptr;
    return Next(position);
}

CLibraryItem* CLibraryIndex::Next(POSITION& position) const {
    const std::size_t place = PlaceOf(position);
    // The position stays as it is at the end, so asking again gives null again.
    if (place >= m_items.size()) return nullptr;
    position = PositionAfter(place);
    return m_items[place].get();
}

CLibraryItem* CLibraryIterator::FirstItem() {
    m_item = m_index->First(m_position);
    return m_item;
}

// Without a FirstItem before it, this starts at the first item, because m_position begins as null.
CLibraryItem* CLibraryIterator::NextItem() {
    m_item = m_index->Next(m_position);
    return m_item;
}
