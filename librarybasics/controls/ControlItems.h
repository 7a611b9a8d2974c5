#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WindowMessages.h"

#include <vector>

// Items a control defers while it fills in timed chunks, oldest first.
class PendingItems {
public:
    void Push(const CString& name, const CString& library) {
        m_names.push_back(name);
        m_libraries.push_back(library);
    }
    int Count() const { return static_cast<int>(m_names.size() - m_first); }
    const CString& Name() const { return m_names[m_first]; }
    const CString& Library() const { return m_libraries[m_first]; }
    // Drops the oldest; the storage goes once the last is taken.
    void Pop() {
        if (++m_first == m_names.size()) Clear();
    }
    void Clear() {
        m_names.clear();
        m_libraries.clear();
        m_first = 0;
    }

private:
    std::vector<CString> m_names;
    std::vector<CString> m_libraries;
    std::size_t m_first = 0;
};

// The distinct libraries of a control's items: an item's data word is its
// library's place here.
class LibraryNames {
public:
    // The place of the library (compared without regard to case), added
    // when new.
    int Add(const CString& library);
    // The library of a data word; empty for a word that names none.
    CString Get(LRESULT data) const;
    void Clear() { m_names.clear(); }

private:
    std::vector<CString> m_names;
};

// Whether a newly matched item waits for a timer tick: with background fill
// on, a chunk size, no macro being replayed, from the chunk size's item on.
bool DeferMatchedItem(bool backgroundFill, int chunkSize, int matchedCount);
