#pragma once

#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

// An item of a project: a design document of it, by name.
class CProjectItem {
public:
    explicit CProjectItem(const CString& name) : m_name(name) {}
    const CString& GetName() const { return m_name; }

private:
    CString m_name;
};

// A project of the host: its designs, and which design holds the contents
// of each hierarchical block its schematics place.
class CProject {
public:
    CProjectItem* AddItem(const CString& name);
    // The design that holds the block's contents; null when the project
    // has none for it. Block names are compared without regard to case.
    CProjectItem* GetBlockContentsDesign(const CString& blockName) const;
    void SetBlockContentsDesign(const CString& blockName, CProjectItem* item);

private:
    std::vector<std::unique_ptr<CProjectItem>> m_items;
    std::vector<std::pair<CString, CProjectItem*>> m_blockContents;
};
