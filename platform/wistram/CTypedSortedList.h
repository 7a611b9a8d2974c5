#pragma once

#include "platform/mfc/CList.h"

#include <functional>

// A list of values kept in the order of a comparison given at construction
// (equal values stay in the order added); without one, in the order added.
// Walked as every list: GetHeadPosition, GetNext.
template <typename TYPE>
class CTypedSortedList : public CList<TYPE, TYPE> {
public:
    using Less = std::function<bool(const TYPE&, const TYPE&)>;

    CTypedSortedList() = default;
    explicit CTypedSortedList(Less less) : m_less(std::move(less)) {}

    POSITION Add(TYPE value) {
        if (m_less)
            for (POSITION pos = this->GetHeadPosition(); pos;) {
                POSITION at = pos;
                if (m_less(value, this->GetNext(pos))) return this->InsertBefore(at, value);
            }
        return this->AddTail(value);
    }

private:
    Less m_less;
};
