#pragma once

// Allocations made through operator new in this test binary so far
// (AllocationCounter.cpp replaces the global operator new).
long AllocationCount();
