#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <stdexcept>
#include <utility>

// A doubly linked list walked with POSITION values: GetHeadPosition, then
// GetNext until the position is null.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CList {
public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return Checked(m_head)->value; }
    const TYPE& GetHead() const { return Checked(m_head)->value; }
    TYPE& GetTail() { return Checked(m_tail)->value; }
    const TYPE& GetTail() const { return Checked(m_tail)->value; }

    POSITION AddHead(ARG_TYPE value) { return InsertBefore(GetHeadPosition(), value); }
    POSITION AddTail(ARG_TYPE value) { return InsertAfter(GetTailPosition(), value); }

    TYPE RemoveHead() {
        Node* node = Checked(m_head);
        TYPE value = std::move(node->value);
        Unlink(node);
        return value;
    }
    TYPE RemoveTail() {
        Node* node = Checked(m_tail);
        TYPE value = std::move(node->value);
        Unlink(node);
        return value;
    }
    void RemoveAll() {
        while (m_head) Unlink(m_head);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_head); }
    POSITION GetTailPosition() const { return ToPosition(m_tail); }

    TYPE& GetNext(POSITION& position) {
        Node* node = Checked(FromPosition(position));
        position = ToPosition(node->next);
        return node->value;
    }
    const TYPE& GetNext(POSITION& position) const {
        Node* node = Checked(FromPosition(position));
        position = ToPosition(node->next);
        return node->value;
    }
    TYPE& GetPrev(POSITION& position) {
        Node* node = Checked(FromPosition(position));
        position = ToPosition(node->prev);
        return node->value;
    }
    const TYPE& GetPrev(POSITION& position) const {
        Node* node = Checked(FromPosition(position));
        position = ToPosition(node->prev);
        return node->value;
    }
    TYPE& GetAt(POSITION position) { return Checked(FromPosition(position))->value; }
    const TYPE& GetAt(POSITION position) const { return Checked(FromPosition(position))->value; }
    void SetAt(POSITION position, ARG_TYPE value) { Checked(FromPosition(position))->value = value; }
    void RemoveAt(POSITION position) { Unlink(Checked(FromPosition(position))); }

    // A null position inserts at the head (before) or at the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE value) {
        Node* next = position ? FromPosition(position) : m_head;
        Node* node = new Node{value, next ? next->prev : m_tail, next};
        Link(node);
        return ToPosition(node);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE value) {
        Node* prev = position ? FromPosition(position) : m_tail;
        Node* node = new Node{value, prev, prev ? prev->next : m_head};
        Link(node);
        return ToPosition(node);
    }

    // The first position at or after startAfter's successor holding value.
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
        for (Node* node = startAfter ? FromPosition(startAfter)->next : m_head; node; node = node->next)
            if (node->value == value) return ToPosition(node);
        return nullptr;
    }
    POSITION FindIndex(int index) const {
        if (index < 0) return nullptr;
        Node* node = m_head;
        for (; node && index > 0; --index) node = node->next;
        return ToPosition(node);
    }

private:
    struct Node {
        TYPE value;
        Node* prev;
        Node* next;
    };

    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* FromPosition(POSITION position) { return reinterpret_cast<Node*>(position); }
    static Node* Checked(Node* node) {
        if (!node) throw std::out_of_range("list position is null");
        return node;
    }

    void Link(Node* node) {
        (node->prev ? node->prev->next : m_head) = node;
        (node->next ? node->next->prev : m_tail) = node;
        ++m_count;
    }
    void Unlink(Node* node) {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        --m_count;
        delete node;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

class CPtrList : public CList<void*, void*> {};
class CStringList : public CList<CString> {};
