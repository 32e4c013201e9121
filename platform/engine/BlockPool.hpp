#pragma once
// Memory for the scene's many small pieces: objects, components, the control blocks behind their
// handles, and the lists of components and children. A scene of tens of thousands of objects
// makes and drops each of these by the tens of thousands; from the general heap they land between
// everything else and go back one by one, each merged with its neighbours. Here each size has
// slabs of its own: a scene's objects of one kind lie side by side in the order they were made, a
// block that goes is put on its size's free list in constant time, and the slabs stay for the
// next scene, already paged in. The slabs are cut in turn from regions of 2 MiB on 2 MiB
// boundaries that the system is asked to back with huge pages where it can: a big scene's blocks
// then need a few address translations rather than one per 4 KiB page.
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

class BlockPool {
  public:
    // Blocks come in steps of this size (which is also their alignment), up to kLargest bytes;
    // anything bigger comes from the heap.
    static constexpr size_t kGranule = 16;
    static constexpr size_t kLargest = 2048;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    void* Allocate(size_t bytes);
    // `bytes` is what was asked of Allocate.
    void Free(void* p, size_t bytes);

    // The runtime's pool, for the main thread only; never torn down, since objects held by
    // statics may go after it would have. Under the address checker its blocks come from the
    // heap, one by one, so that the checker sees each block's own life.
    static void* New(size_t bytes);
    static void Delete(void* p, size_t bytes);

  private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Slab {
        char* start;
        size_t bytes;
    };
    // Blocks are cut from the slabs in turn, and those that come back are handed out again
    // first. When all of a size's blocks are back (a scene went and nothing of that size stayed),
    // its slabs are cut afresh from the first, so the next scene's objects lie in order again.
    struct SizeClass {
        FreeBlock* free = nullptr;
        char* next = nullptr;  // the uncut rest of the slab being cut
        char* end = nullptr;
        size_t live = 0;     // blocks handed out and not back yet
        size_t current = 0;  // the slab being cut
        std::vector<Slab> slabs;
    };
    void NextSlab(SizeClass& s, size_t block);
    // `bytes` of a region, which stays until the pool goes.
    char* Carve(size_t bytes);

    SizeClass sizes_[kLargest / kGranule];
    std::vector<void*> regions_;
    char* regionNext_ = nullptr;
    size_t regionLeft_ = 0;
};

// A standard allocator over the runtime's pool, for the lists and control blocks objects own.
template <class T>
struct PoolAllocator {
    static_assert(alignof(T) <= BlockPool::kGranule);
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(BlockPool::New(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) { BlockPool::Delete(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
