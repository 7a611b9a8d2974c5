#pragma once

#include "platform/mfc/WinTypes.h"

#include <vector>

class CDesignItem;

// Per-item scratch values in numbered slots. A slot is allocated for one
// operation or one reader and freed after it; values stored in a slot are
// handed to the slot's delete function when the slot is freed or the item
// dies, and to its copy function when the item is copied.
//
// Threads: slots and values are process-wide and unguarded; like the rest of
// the data model they are used from one thread at a time.
class CWorkspace {
public:
    using DeleteFunction = void (*)(int slot, CDesignItem* item);
    using CopyFunction = INT_PTR (*)(int slot, CDesignItem* item, INT_PTR value);

    explicit CWorkspace(CDesignItem* owner) : m_owner(owner) {}
    ~CWorkspace();
    CWorkspace(const CWorkspace&) = delete;
    CWorkspace& operator=(const CWorkspace&) = delete;

    // The lowest free slot number.
    static int Allocate();
    // Deletes the slot's values (delete function) and frees the number.
    // Freeing a slot that is not allocated does nothing.
    static void Free(int slot);
    static bool IsAllocated(int slot);
    static void SetDeleteFunction(int slot, DeleteFunction function);
    static void SetCopyFunction(int slot, CopyFunction function);

    // The value of the slot; 0 when the item has none or the slot is not
    // allocated.
    INT_PTR GetValue(int slot) const;
    bool HasValue(int slot) const;
    // Stores a value (ignored for a slot that is not allocated). A value
    // already there is replaced without its delete function when noDelete is
    // set, else after it.
    void SetValue(int slot, INT_PTR value, bool noDelete);
    // Forgets the value without its delete function.
    void Reset(int slot);

    // The values of source's slots, passed through the copy functions (slots
    // without one are not copied).
    void CopyFrom(const CWorkspace& source);

private:
    struct Entry {
        int slot;
        INT_PTR value;
    };
    Entry* FindEntry(int slot);
    const Entry* FindEntry(int slot) const;
    void DeleteValue(int slot);

    CDesignItem* m_owner;
    std::vector<Entry> m_entries; // few slots per item: a short list

public:
    // Values of the slot are not copied with their items.
    static void SetNoCopy(int slot) { SetCopyFunction(slot, nullptr); }
    // The items holding a value in the slot, in the order they got it; null
    // after the last. The design, the page and the flag are the host's
    // filters and are not looked at.
    static CDesignItem* First(int slot, POSITION& pos, void* design = nullptr, void* page = nullptr, bool = false);
    static CDesignItem* Next(int slot, POSITION& pos, void* design = nullptr, void* page = nullptr, bool = false);
};
