#include "platform/engine/BlockPool.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define TR_ADDRESS_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TR_ADDRESS_CHECKER 1
#endif
#endif

namespace engine {

namespace {
// A size's first slab is small (most sizes hold a few blocks); each next one is twice the last,
// up to a size at which a big scene's blocks still lie in long runs.
constexpr size_t kFirstSlab = 4096;
constexpr size_t kBiggestSlab = 256 * 1024;
// A region is one huge page of the machines we run on; slabs never straddle two.
constexpr size_t kRegion = 2 * 1024 * 1024;
static_assert(kBiggestSlab <= kRegion);

// A region of kRegion bytes on a kRegion boundary, or null if the system has no room.
void* MapRegion() {
    // Twice the size is asked for, and what lies outside the boundaries given back.
    void* raw = mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kRegion - 1) & ~(uintptr_t{kRegion} - 1);
    if (aligned > start) munmap(raw, aligned - start);
    if (const uintptr_t tail = start + 2 * kRegion - (aligned + kRegion); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + kRegion), tail);
    void* region = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(region, kRegion, MADV_HUGEPAGE);  // a hint: without huge pages it works the same
#endif
    return region;
}

#ifndef TR_ADDRESS_CHECKER
BlockPool& Shared() {
    static BlockPool* pool = new BlockPool();
    return *pool;
}
#endif
}  // namespace

BlockPool::~BlockPool() {
    for (void* region : regions_) munmap(region, kRegion);
}

char* BlockPool::Carve(size_t bytes) {
    bytes = (bytes + kGranule - 1) / kGranule * kGranule;
    if (regionLeft_ < bytes) {
        regions_.reserve(regions_.size() + 1);
        void* region = MapRegion();
        if (!region) throw std::bad_alloc();
        regions_.push_back(region);
        regionNext_ = static_cast<char*>(region);
        regionLeft_ = kRegion;
    }
    char* p = regionNext_;
    regionNext_ += bytes;
    regionLeft_ -= bytes;
    return p;
}

void* BlockPool::Allocate(size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(std::max<size_t>(bytes, 1));
    SizeClass& s = sizes_[(bytes - 1) / kGranule];
    ++s.live;
    if (FreeBlock* b = s.free) {
        s.free = b->next;
        // The next block's link is read at the next ask: fetch it while this one is being filled.
        __builtin_prefetch(s.free);
        return b;
    }
    const size_t block = ((bytes - 1) / kGranule + 1) * kGranule;
    if (static_cast<size_t>(s.end - s.next) < block) NextSlab(s, block);
    void* p = s.next;
    s.next += block;
    return p;
}

void BlockPool::Free(void* p, size_t bytes) {
    if (!p) return;
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    SizeClass& s = sizes_[(bytes - 1) / kGranule];
    if (--s.live == 0) {
        s.free = nullptr;
        s.current = 0;
        s.next = s.slabs[0].start;
        s.end = s.next + s.slabs[0].bytes;
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = s.free;
    s.free = b;
}

void BlockPool::NextSlab(SizeClass& s, size_t block) {
    if (s.current + 1 < s.slabs.size() && s.next) {
        ++s.current;
    } else {
        const size_t want =
            s.slabs.empty() ? std::max(kFirstSlab, block) : std::min(s.slabs.back().bytes * 2, kBiggestSlab);
        const size_t bytes = std::max(want / block, size_t{1}) * block;
        s.slabs.reserve(s.slabs.size() + 1);
        s.slabs.push_back({Carve(bytes), bytes});
        s.current = s.slabs.size() - 1;
    }
    s.next = s.slabs[s.current].start;
    s.end = s.next + s.slabs[s.current].bytes;
}

void* BlockPool::New(size_t bytes) {
#ifdef TR_ADDRESS_CHECKER
    return ::operator new(std::max<size_t>(bytes, 1));
#else
    return Shared().Allocate(bytes);
#endif
}

void BlockPool::Delete(void* p, size_t bytes) {
#ifdef TR_ADDRESS_CHECKER
    ::operator delete(p);
    (void)bytes;
#else
    Shared().Free(p, bytes);
#endif
}

}  // namespace engine
