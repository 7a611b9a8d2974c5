#pragma once

// Graph objects (edges, vertices) come and go by the hundred thousand in one
// merge: they are carved from blocks, one set per thread and object size (a
// graph's objects are made and deleted on one thread: the graph lives for
// one call on its caller's thread). Freed slots are reused; when the last
// live object goes, the blocks go too, so nothing is kept between calls.
// Under the address sanitizer every object is its own allocation, so that
// misuse still shows. Internal to the library.

#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define OUTLINE_BLOCK_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OUTLINE_BLOCK_POOL 0
#endif
#endif
#ifndef OUTLINE_BLOCK_POOL
#define OUTLINE_BLOCK_POOL 1
#endif

template <std::size_t Size, std::size_t Align>
class ThreadBlockPool {
public:
    ThreadBlockPool() = default;
    ThreadBlockPool(const ThreadBlockPool&) = delete;
    ThreadBlockPool& operator=(const ThreadBlockPool&) = delete;
    ~ThreadBlockPool() { Release(); }

    // Storage for one object of Size bytes.
    static void* Allocate() {
#if OUTLINE_BLOCK_POOL
        return Local().Take();
#else
        return ::operator new(Size);
#endif
    }
    static void Free(void* p) noexcept {
#if OUTLINE_BLOCK_POOL
        Local().Give(p);
#else
        ::operator delete(p);
#endif
    }

    // For a pooled class's own new and delete: an object of another size
    // (a derived class) goes to the heap.
    static void* AllocateSized(std::size_t size) { return size == Size ? Allocate() : ::operator new(size); }
    static void FreeSized(void* p, std::size_t size) noexcept {
        if (!p) return;
        if (size == Size) {
            Free(p);
            return;
        }
        ::operator delete(p);
    }

private:
    union Slot {
        Slot* next;
        alignas(Align) unsigned char object[Size];
    };
    static_assert(Align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pooled objects need no extended alignment");
    static constexpr std::size_t kBlock = 512;

    static ThreadBlockPool& Local() {
        thread_local ThreadBlockPool pool;
        return pool;
    }

    void* Take() {
        if (!m_free) Grow();
        Slot* slot = m_free;
        m_free = slot->next;
        ++m_live;
        return slot;
    }
    void Give(void* p) noexcept {
        auto* slot = static_cast<Slot*>(p);
        slot->next = m_free;
        m_free = slot;
        if (--m_live == 0) Release();
    }
    void Grow() {
        m_blocks.push_back(nullptr);
        Slot* block = static_cast<Slot*>(::operator new(kBlock * sizeof(Slot)));
        m_blocks.back() = block;
        for (std::size_t k = kBlock; k-- > 0;) {
            block[k].next = m_free;
            m_free = &block[k];
        }
    }
    void Release() noexcept {
        for (Slot* block : m_blocks) ::operator delete(block);
        m_blocks.clear();
        m_free = nullptr;
    }

    std::vector<Slot*> m_blocks;
    Slot* m_free = nullptr;
    std::size_t m_live = 0;
};
