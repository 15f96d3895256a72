/*
 * Counts heap allocations by replacing the global operator new and by giving Bullet its own
 * allocate and free functions. The two paths keep separate counters and share one optional hook,
 * which is told the size of each request. All memory comes from malloc or aligned_alloc, so every
 * form of delete can end in free.
 */
#include "support/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

// In a file of its own, so that no caller sees the pairing of new and free.
namespace {
// Counts requests, not live blocks: it rises before the memory is obtained and freeing never
// lowers it. Constant initialisation makes it ready for allocations made by other files' static
// constructors.
std::atomic<long> allocations{0};
std::atomic<long> libraryAllocations{0};
std::atomic<AllocationHook> hook{nullptr};

void* LibraryAllocate(size_t size) {
    ++libraryAllocations;
    // Loaded once into a local, so a hook cleared by another thread between test and call is not
    // called as null. A hook that itself allocates is entered again from here.
    if (AllocationHook h = hook.load(std::memory_order_relaxed)) h(size);
    return std::malloc(size);
}
void LibraryFree(void* p) { std::free(p); }
// The comma expression exists for its side effect: initialising this constant installs the two
// functions at start-up.
[[maybe_unused]] const bool libraryHooked = (btAlignedAllocSetCustom(LibraryAllocate, LibraryFree), true);
}  // namespace

long AllocationCount() { return allocations.load(); }
long PhysicsLibraryAllocationCount() { return libraryAllocations.load(); }
void SetAllocationHook(AllocationHook h) { hook.store(h); }

namespace {
void* Allocate(std::size_t size) noexcept {
    ++allocations;
    if (AllocationHook h = hook.load(std::memory_order_relaxed)) h(size);
    // malloc(0) may return null, which the throwing forms would take for a failure, so at least
    // one byte is requested. The hook has still seen the size 0.
    return std::malloc(size ? size : 1);
}
// Over-aligned types (a node is aligned to a cache line) come through the
// aligned forms: counted the same, from aligned_alloc, freed with free.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    ++allocations;
    if (AllocationHook h = hook.load(std::memory_order_relaxed)) h(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128, and 0 becomes 64.
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}
}  // namespace

// Every form, unaligned and aligned, so that no allocation goes uncounted
// and no pointer crosses between this allocator and the runtime's.
void* operator new(std::size_t size) {
    // `Allocate` reports failure as null, and the throwing forms turn that into `bad_alloc`; the
    // nothrow forms pass the null on.
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
// Alignment and size are ignored, since free takes blocks from aligned_alloc just as it does those
// from malloc.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
