/*
 * Puts typed signatures over pointer collections by forwarding to the base class and casting what
 * comes back. The templates add no data members, so the contents and positions are those of the
 * base. TYPE is the pointer type itself, not the class it points to.
 */
#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/CList.h"

// Lists and arrays of pointers of one type over the untyped pointer
// collections. They own nothing: whoever fills them frees the objects.
template <typename BASE_CLASS, typename TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    // The BASE_CLASS:: prefix is essential here and below: without it the function would call
    // itself. The static_cast checks nothing at run time, so an item put in through the base class
    // must really be of TYPE.
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    // The position is passed on by reference, so the base works on the caller's own variable.
    TYPE GetNext(POSITION& position) const { return static_cast<TYPE>(BASE_CLASS::GetNext(position)); }
    TYPE GetPrev(POSITION& position) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    // The TYPE parameter lets the compiler reject pointers that do not convert to it.
    POSITION AddHead(TYPE value) { return BASE_CLASS::AddHead(value); }
    POSITION AddTail(TYPE value) { return BASE_CLASS::AddTail(value); }
    POSITION InsertBefore(POSITION position, TYPE value) { return BASE_CLASS::InsertBefore(position, value); }
    POSITION InsertAfter(POSITION position, TYPE value) { return BASE_CLASS::InsertAfter(position, value); }
    void SetAt(POSITION position, TYPE value) { BASE_CLASS::SetAt(position, value); }
};

template <typename BASE_CLASS, typename TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(int index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
    // Returns the pointer by value, so an element cannot be assigned through the brackets; use
    // SetAt.
    TYPE operator[](int index) const { return GetAt(index); }
    int Add(TYPE value) { return BASE_CLASS::Add(value); }
    void SetAt(int index, TYPE value) { BASE_CLASS::SetAt(index, value); }
    void SetAtGrow(int index, TYPE value) { BASE_CLASS::SetAtGrow(index, value); }
    void InsertAt(int index, TYPE value, int count = 1) { BASE_CLASS::InsertAt(index, value, count); }
};
