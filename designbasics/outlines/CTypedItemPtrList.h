#pragma once

#include "platform/mfc/TypedPtrCollections.h"

#include <stdexcept>

// An owning list of pointers to objects with virtual destructors. The
// iteration skips null items: First/Last set pos to the item they return,
// Next/Prev move pos on to the next (previous) item and return it.
template <typename TYPE>
class CTypedItemPtrList : public CTypedPtrList<CPtrList, TYPE> {
    using Base = CTypedPtrList<CPtrList, TYPE>;

public:
    CTypedItemPtrList() = default;
    ~CTypedItemPtrList() { DeleteAll(); }

    TYPE First(POSITION& pos) const {
        pos = this->GetHeadPosition();
        return Skip(pos, true);
    }
    TYPE Last(POSITION& pos) const {
        pos = this->GetTailPosition();
        return Skip(pos, false);
    }
    // At the end: null, or with wrap the first (last) item.
    TYPE Next(POSITION& pos, bool wrap = false) const {
        if (!pos) throw std::invalid_argument("list position is null");
        Base::GetNext(pos);
        TYPE item = Skip(pos, true);
        return item || !wrap ? item : First(pos);
    }
    TYPE Prev(POSITION& pos, bool wrap = false) const {
        if (!pos) throw std::invalid_argument("list position is null");
        Base::GetPrev(pos);
        TYPE item = Skip(pos, false);
        return item || !wrap ? item : Last(pos);
    }
    TYPE This(POSITION pos) const { return pos ? this->GetAt(pos) : nullptr; }

    void DeleteThis(POSITION pos) {
        delete this->GetAt(pos);
        this->RemoveAt(pos);
    }
    void DeleteAll() {
        for (POSITION p = this->GetHeadPosition(); p;) delete Base::GetNext(p);
        this->RemoveAll();
    }

    // Insertions that take ownership: when the insertion fails the item is
    // deleted and the exception passed on.
    POSITION TransferAddHead(TYPE item) { return Transfer(item, [&] { return this->AddHead(item); }); }
    POSITION TransferAddTail(TYPE item) { return Transfer(item, [&] { return this->AddTail(item); }); }
    POSITION TransferInsertBefore(POSITION pos, TYPE item) {
        return Transfer(item, [&] { return this->InsertBefore(pos, item); });
    }
    POSITION TransferInsertAfter(POSITION pos, TYPE item) {
        return Transfer(item, [&] { return this->InsertAfter(pos, item); });
    }

private:
    // From pos on (forwards or backwards) the first non-null item; pos ends
    // on it, or null.
    TYPE Skip(POSITION& pos, bool forwards) const {
        while (pos) {
            if (TYPE item = this->GetAt(pos)) return item;
            if (forwards) Base::GetNext(pos);
            else Base::GetPrev(pos);
        }
        return nullptr;
    }
    template <typename Insert>
    POSITION Transfer(TYPE item, Insert insert) {
        try {
            return insert();
        } catch (...) {
            delete item;
            throw;
        }
    }
};

// An iterator record over a typed list: the list, the current position (the
// head at first) and an index.
template <typename TYPE>
struct CTypedListIterator {
    const CTypedItemPtrList<TYPE>* list = nullptr;
    POSITION position = nullptr;
    int index = 0;

    explicit CTypedListIterator(const CTypedItemPtrList<TYPE>& l) : list(&l), position(l.GetHeadPosition()) {}
    // The current item, then on to the next; null at the end.
    TYPE Next() {
        while (position) {
            TYPE item = list->GetAt(position);
            list->GetNext(position);
            if (item) {
                ++index;
                return item;
            }
        }
        return nullptr;
    }
};
