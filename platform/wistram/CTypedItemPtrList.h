#pragma once

#include "platform/mfc/TypedPtrCollections.h"

// An owning typed pointer list: it deletes its items when it goes or is
// emptied with DeleteAll. First/Next walk it and pass over null items, which
// a list may hold where an item was taken out in place.
template <typename BASE_CLASS, typename TYPE>
class CTypedItemPtrList : public CTypedPtrList<BASE_CLASS, TYPE> {
public:
    CTypedItemPtrList() = default;
    CTypedItemPtrList(const CTypedItemPtrList&) = delete;
    CTypedItemPtrList& operator=(const CTypedItemPtrList&) = delete;
    ~CTypedItemPtrList() { DeleteAll(); }

    // The first non-null item and, in pos, the place after it; null at the end.
    TYPE First(POSITION& pos) const {
        pos = this->GetHeadPosition();
        return Next(pos);
    }
    TYPE Next(POSITION& pos) const {
        while (pos) {
            TYPE item = CTypedPtrList<BASE_CLASS, TYPE>::GetNext(pos);
            if (item) return item;
        }
        return nullptr;
    }
    void DeleteAll() {
        while (!this->IsEmpty()) delete this->RemoveHead();
    }
};
