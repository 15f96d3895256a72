#pragma once

// Allocations made through operator new (any form, aligned too) in this test binary so far.
// AllocationCounter.cpp replaces the global operator new; CMake links it into
// every test binary whose sources include this header, and only into those,
// so the other binaries keep the sanitizer's own allocator checks.
long AllocationCount();

// Allocations made through the physics library's own allocator so far: it
// bypasses operator new, so this file hooks it when the binary starts (before
// any physics object exists; its malloc and free pair with the library's
// default, so a block from before the hook is still freed right).
long PhysicsLibraryAllocationCount();
// Both counts: what a steady frame of the physics or the game keeps at zero.
inline long AllAllocationCount() { return AllocationCount() + PhysicsLibraryAllocationCount(); }

// Called with the size of every counted allocation (the physics library's
// too) while set (nullptr: none),
// so a benchmark can print where a steady frame allocates.
using AllocationHook = void (*)(unsigned long size);
void SetAllocationHook(AllocationHook hook);
