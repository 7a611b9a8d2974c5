#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define CLIST_POISONS_FREE_NODES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLIST_POISONS_FREE_NODES 1
#endif
#endif
#ifdef CLIST_POISONS_FREE_NODES
#include <sanitizer/asan_interface.h>
#endif

// A doubly linked list walked with POSITION values: GetHeadPosition, then
// GetNext until the position is null.
//
// Nodes are carved from blocks the list owns (four nodes first, each next
// block twice the last, up to kLargestBlock), and a removed node goes on the
// list's free chain for the next insertion: a list of a hundred thousand
// items costs a few dozen heap calls instead of one per item, and its nodes
// lie together. The blocks go when the list empties or dies. A position
// stays valid until its node is removed, as before; a list is used by one
// thread at a time, as before. In the sanitizer build free nodes are
// poisoned, so a stale position still faults.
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
        // Also after an insertion whose copy threw into an empty list.
        ReleaseBlocks();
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
        Node* node = MakeNode(value, next ? next->prev : m_tail, next);
        Link(node);
        return ToPosition(node);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE value) {
        Node* prev = position ? FromPosition(position) : m_tail;
        Node* node = MakeNode(value, prev, prev ? prev->next : m_head);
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

    // A free node's storage holds only the link to the next free one.
    struct FreeSlot {
        FreeSlot* next;
    };
    union Slot {
        FreeSlot free;
        alignas(Node) unsigned char node[sizeof(Node)];
    };
    struct Block {
        Block* next;
    };
    static constexpr std::size_t kFirstBlock = 4;
    static constexpr std::size_t kLargestBlock = 512;
    // The slots start after the block's header, aligned for a node.
    static constexpr std::size_t kSlotsOffset = (sizeof(Block) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot);
    static_assert(alignof(Slot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "list nodes need no extended alignment");

    static void Poison(Slot* slot) {
#ifdef CLIST_POISONS_FREE_NODES
        ASAN_POISON_MEMORY_REGION(slot, sizeof(Slot));
#else
        (void)slot;
#endif
    }
    static void Unpoison(Slot* slot) {
#ifdef CLIST_POISONS_FREE_NODES
        ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
#else
        (void)slot;
#endif
    }

    void PushFree(Slot* slot) {
        Unpoison(slot);
        slot->free.next = m_free;
        m_free = &slot->free;
        Poison(slot);
    }
    Slot* PopFree() {
        if (!m_free) Grow();
        Slot* slot = reinterpret_cast<Slot*>(m_free);
        Unpoison(slot);
        m_free = slot->free.next;
        return slot;
    }
    // A new block, its slots put on the free chain in address order.
    void Grow() {
        const std::size_t count = m_nextBlock;
        void* raw = ::operator new(kSlotsOffset + count * sizeof(Slot));
        Block* block = ::new (raw) Block{m_blocks};
        m_blocks = block;
        Slot* slots = reinterpret_cast<Slot*>(static_cast<unsigned char*>(raw) + kSlotsOffset);
        for (std::size_t i = count; i-- > 0;) PushFree(&slots[i]);
        if (m_nextBlock < kLargestBlock) m_nextBlock *= 2;
    }
    void ReleaseBlocks() {
        while (m_blocks) {
            Block* next = m_blocks->next;
            ::operator delete(static_cast<void*>(m_blocks));
            m_blocks = next;
        }
        m_free = nullptr;
        m_nextBlock = kFirstBlock;
    }
    Node* MakeNode(ARG_TYPE value, Node* prev, Node* next) {
        Slot* slot = PopFree();
        try {
            return ::new (static_cast<void*>(slot->node)) Node{value, prev, next};
        } catch (...) {
            PushFree(slot);
            throw;
        }
    }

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
        node->~Node();
        PushFree(reinterpret_cast<Slot*>(node));
        if (m_count == 0) ReleaseBlocks();
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
    FreeSlot* m_free = nullptr;
    Block* m_blocks = nullptr;
    std::size_t m_nextBlock = kFirstBlock;
};

class CPtrList : public CList<void*, void*> {};
class CStringList : public CList<CString> {};
