#pragma once

// Allocations made through operator new in this test binary so far.
// AllocationCounter.cpp replaces the global operator new; CMake links it into
// every test binary whose sources include this header, and only into those,
// so the other binaries keep the sanitizer's own allocator checks.
long AllocationCount();

// Called with the size of every counted allocation while set (nullptr: none),
// so a benchmark can print where a steady frame allocates.
using AllocationHook = void (*)(unsigned long size);
void SetAllocationHook(AllocationHook hook);
