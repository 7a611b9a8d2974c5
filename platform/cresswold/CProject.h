#pragma once

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <string>
#include <vector>

// An item of a project: a design document of it, by name ("name.extension",
// the file lying in the project's folder), and its kind.
class CProjectItem {
public:
    enum Kind : int { kOther = 0, kPcb = 1, kScm = 2 };

    explicit CProjectItem(const CString& name, Kind kind = kOther) : m_name(name), m_kind(kind) {}
    const CString& GetName() const { return m_name; }
    Kind GetKind() const { return m_kind; }

private:
    CString m_name;
    Kind m_kind;
};

// A project of the host: a document listing its designs, and which design
// holds the contents of each hierarchical block its schematics place.
class CProject : public CDocument {
    DECLARE_DYNAMIC(CProject)
public:
    CProjectItem* AddItem(const CString& name);
    CProjectItem* AddItem(const CString& name, CProjectItem::Kind kind);
    // The design that holds the block's contents; null when the project
    // has none for it. Block names are compared without regard to case.
    CProjectItem* GetBlockContentsDesign(const CString& blockName) const;
    void SetBlockContentsDesign(const CString& blockName, CProjectItem* item);

    // The PCB designs and the schematic designs, each in project order; the
    // walks answer null after the last.
    CProjectItem* FirstPcb(POSITION& position) const { return First(CProjectItem::kPcb, position); }
    CProjectItem* NextPcb(POSITION& position) const { return Next(CProjectItem::kPcb, position); }
    CProjectItem* FirstScm(POSITION& position) const { return First(CProjectItem::kScm, position); }
    CProjectItem* NextScm(POSITION& position) const { return Next(CProjectItem::kScm, position); }
    int CountScm() const;
    int CountItems() const { return static_cast<int>(m_items.size()); }
    const CProjectItem& GetItem(int index) const { return *m_items[index]; }
    // The blocks with their designs, in the order they were set.
    const std::vector<std::pair<CString, CProjectItem*>>& BlockContents() const { return m_blockContents; }

    // The project file in the JSON host form (ProjectForm); false with
    // "file:line: message" in error. Reading sets the path name.
    bool ReadFile(const std::string& path, std::string& error);
    bool WriteFile(const std::string& path, std::string& error) const;

private:
    CProjectItem* First(CProjectItem::Kind kind, POSITION& position) const;
    CProjectItem* Next(CProjectItem::Kind kind, POSITION& position) const;

    std::vector<std::unique_ptr<CProjectItem>> m_items;
    std::vector<std::pair<CString, CProjectItem*>> m_blockContents;
};
