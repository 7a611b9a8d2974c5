#include "platform/cresswold/CProject.h"

CProjectItem* CProject::AddItem(const CString& name) {
    m_items.push_back(std::make_unique<CProjectItem>(name));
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
