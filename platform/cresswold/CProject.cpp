/*
 * Keeps a project's items and the table that maps block names to the items holding their contents.
 * The project owns its items, and the block table only points at them. Walks by kind carry their
 * whole state in the caller's POSITION, so the project stores none.
 */
#include "platform/cresswold/CProject.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CProject, CDocument)

CProjectItem* CProject::AddItem(const CString& name) {
    return AddItem(name, CProjectItem::kOther);
}

CProjectItem* CProject::AddItem(const CString& name, CProjectItem::Kind kind) {
    m_items.push_back(std::make_unique<CProjectItem>(name, kind));
    // The pointer stays good as the list grows, since the vector moves only the owning pointers.
    return m_items.back().get();
}

CProjectItem* CProject::GetBlockContentsDesign(const CString& blockName) const {
    for (const auto& [name, item] : m_blockContents)
        if (name.CompareNoCase(blockName) == 0) return item;
    return nullptr;
}

void CProject::SetBlockContentsDesign(const CString& blockName, CProjectItem* item) {
    for (auto& entry : m_blockContents)
        if (entry.first.CompareNoCase(blockName) == 0) {
            entry.second = item;
            return;
        }
    m_blockContents.emplace_back(blockName, item);
}

int CProject::CountScm() const {
    int count = 0;
    for (const auto& item : m_items)
        if (item->GetKind() == CProjectItem::kScm) ++count;
    return count;
}

// Positions are the index of the next item to look at plus one.
CProjectItem* CProject::First(CProjectItem::Kind kind, POSITION& position) const {
    position = reinterpret_cast<POSITION>(std::uintptr_t{1});
    return Next(kind, position);
}

CProjectItem* CProject::Next(CProjectItem::Kind kind, POSITION& position) const {
    // With pcb, scm, pcb the PCB walk returns item 0 and leaves 2, then returns item 2 and leaves
    // 4, and 4 > 3 ends it. A null position also ends at once.
    for (auto index = reinterpret_cast<std::uintptr_t>(position); index != 0 && index <= m_items.size(); ++index)
        if (m_items[index - 1]->GetKind() == kind) {
            position = reinterpret_cast<POSITION>(index + 1);
            return m_items[index - 1].get();
        }
    position = nullptr;
    return nullptr;
}
