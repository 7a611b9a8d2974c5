/*
 * Wraps a std::vector behind int indexes and counts. Element access, insertion and removal check
 * their position through Index, which throws std::out_of_range for a bad one; SetAtGrow alone
 * extends the array to reach an index. GetData gives the raw storage, so its pointer may dangle
 * after a call that changes the size.
 */
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

// A growable array addressed by int index.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    // This is -1 for an empty array, so a loop up to and including it does not run.
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    // A size of zero or less empties the array; new elements are value-initialised, so numbers
    // start at 0.
    void SetSize(int size) { m_items.resize(size > 0 ? static_cast<std::size_t>(size) : 0); }

    int Add(ARG_TYPE value) {
        m_items.push_back(value);
        return GetUpperBound();
    }
    const TYPE& GetAt(int index) const { return m_items.at(Index(index)); }
    TYPE& ElementAt(int index) { return m_items.at(Index(index)); }
    void SetAt(int index, ARG_TYPE value) { m_items.at(Index(index)) = value; }
    // Grows the array when the index lies beyond its end.
    void SetAtGrow(int index, ARG_TYPE value) {
        if (index >= GetSize()) SetSize(index + 1);
        SetAt(index, value);
    }
    TYPE& operator[](int index) { return ElementAt(index); }
    const TYPE& operator[](int index) const { return GetAt(index); }

    void InsertAt(int index, ARG_TYPE value, int count = 1) {
        // An index equal to the size is allowed and appends. A count of zero or less inserts
        // nothing, but the index is still checked.
        m_items.insert(m_items.begin() + Index(index, true), count > 0 ? static_cast<std::size_t>(count) : 0, value);
    }
    void RemoveAt(int index, int count = 1) {
        std::size_t first = Index(index);
        // The count is cut off at the end: with 5 elements, RemoveAt(3, 10) removes elements 3 and
        // 4.
        std::size_t last = std::min(m_items.size(), first + (count > 0 ? static_cast<std::size_t>(count) : 0));
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(first), m_items.begin() + static_cast<std::ptrdiff_t>(last));
    }
    void RemoveAll() { m_items.clear(); }
    TYPE* GetData() { return m_items.data(); }
    const TYPE* GetData() const { return m_items.data(); }

private:
    std::size_t Index(int index, bool endAllowed = false) const {
        std::size_t limit = m_items.size() + (endAllowed ? 1 : 0);
        if (index < 0 || static_cast<std::size_t>(index) >= limit) throw std::out_of_range("array index out of range");
        return static_cast<std::size_t>(index);
    }

    std::vector<TYPE> m_items;
};

class CPtrArray : public CArray<void*, void*> {};
class CStringArray : public CArray<CString> {};
class CUIntArray : public CArray<UINT, UINT> {};
