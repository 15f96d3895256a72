#pragma once

// Allocations made through operator new in this test binary so far.
// AllocationCounter.cpp replaces the global operator new; CMake links it into
// every test binary whose sources include this header, and only into those,
// so the other binaries keep the sanitizer's own allocator checks.
long AllocationCount();
