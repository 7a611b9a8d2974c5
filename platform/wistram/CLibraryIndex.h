#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <memory>
#include <vector>

class CLibraryDocument;

// One item of a library index: a name and a text per attribute of the index
// (empty until set).
class CLibraryItem {
public:
    CLibraryItem(const CString& name, std::size_t attributes) : m_name(name), m_values(attributes) {}
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // False, value unchanged, for an attribute the index does not have.
    bool GetAttribute(int attribute, CString& value) const;
    const CString& GetAttribute(int attribute) const;
    void SetAttribute(int attribute, const CString& value);

private:
    friend class CLibraryIndex;
    CString m_name;
    std::vector<CString> m_values;
};

// Items with named attributes, kept in insertion order: Add puts the new
// item right after the position it is given (at the end for a null
// position) and moves the position onto it, so a run of adds from one
// position keeps its order. A name already present is added again; an
// index does not judge what its items mean. One thread at a time.
class CLibraryIndex {
public:
    explicit CLibraryIndex(const CString& name = CString()) : m_name(name) {}
    CLibraryIndex(const CLibraryIndex&) = delete;
    CLibraryIndex& operator=(const CLibraryIndex&) = delete;

    const CString& GetName() const { return m_name; }
    // The new attribute's number (from 0); items already there get it empty.
    int AddAttribute(const CString& name);
    // The attribute's number, compared without regard to case; -1 when none.
    int FindAttribute(const CString& name) const;
    int GetAttributeCount() const { return static_cast<int>(m_attributes.size()); }

    CLibraryItem* Add(POSITION& position, const CString& name);
    void ClearList() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Walks the items in order; null after the last.
    CLibraryItem* First(POSITION& position) const;
    CLibraryItem* Next(POSITION& position) const;
    void Reserve(std::size_t count) { m_items.reserve(count); }

private:
    CString m_name;
    std::vector<CString> m_attributes;
    std::vector<std::unique_ptr<CLibraryItem>> m_items;
};

// A walk over the items of an index, in its order. The library document an
// index was read from, when there is one, is kept for the callers that read
// an item whole.
class CLibraryIterator {
public:
    explicit CLibraryIterator(const CLibraryIndex& index, CLibraryDocument* library = nullptr)
        : m_index(&index), m_library(library) {}

    CLibraryItem* FirstItem();
    CLibraryItem* NextItem();
    CLibraryItem* GetItem() const { return m_item; }
    const CLibraryIndex& GetIndex() const { return *m_index; }
    CLibraryDocument* GetLibrary() const { return m_library; }

    // Of the current item.
    CString GetName() const { return m_item ? m_item->GetName() : CString(); }
    bool GetAttribute(int attribute, CString& value) const { return m_item && m_item->GetAttribute(attribute, value); }

private:
    const CLibraryIndex* m_index;
    CLibraryDocument* m_library;
    POSITION m_position = nullptr;
    CLibraryItem* m_item = nullptr;
};
