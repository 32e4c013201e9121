#include "platform/engine/BlockPool.hpp"

#include <algorithm>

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

#ifndef TR_ADDRESS_CHECKER
BlockPool& Shared() {
    static BlockPool* pool = new BlockPool();
    return *pool;
}
#endif
}  // namespace

BlockPool::~BlockPool() {
    for (auto& s : sizes_)
        for (auto& slab : s.slabs) ::operator delete(slab.start);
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
        s.slabs.push_back({static_cast<char*>(::operator new(bytes)), bytes});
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
