#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// In a file of its own, so that no caller sees the pairing of new and free.
namespace {
std::atomic<long> allocations{0};
std::atomic<AllocationHook> hook{nullptr};
}  // namespace

long AllocationCount() { return allocations.load(); }
void SetAllocationHook(AllocationHook h) { hook.store(h); }

namespace {
void* Allocate(std::size_t size) noexcept {
    ++allocations;
    if (AllocationHook h = hook.load(std::memory_order_relaxed)) h(size);
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every unaligned form, so that no pointer crosses between this allocator
// and the library's (the aligned forms stay the library's, in pairs).
void* operator new(std::size_t size) {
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
