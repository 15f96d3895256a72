#pragma once
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "support/AllocationCounter.h"

namespace bench {

// With OSTREL_BENCH_ALLOC_TRACE=N in the environment, the call stacks of the
// first N allocations made while a trace is open go to stderr, as frames of
// the binary with offsets: `addr2line -Cfe build/release/bench_engine OFFSET`
// names them. Nothing here allocates once the trace is open.
class AllocationTrace {
public:
    AllocationTrace() {
        const char* limit = std::getenv("OSTREL_BENCH_ALLOC_TRACE");
        if (!limit || std::atoi(limit) <= 0) return;
        left = std::atoi(limit);
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before any counted frame
        SetAllocationHook(&Print);
    }
    ~AllocationTrace() { SetAllocationHook(nullptr); }
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;

private:
    static inline std::atomic<int> left{0};
    static inline thread_local bool inside = false;

    static void Print(unsigned long size) {
        if (inside || left.fetch_sub(1) <= 0) return;
        inside = true;
        char line[64];
        const int n = std::snprintf(line, sizeof line, "-- allocation of %lu bytes\n", size);
        if (n > 0) (void)!write(STDERR_FILENO, line, size_t(n));
        void* frames[24];
        backtrace_symbols_fd(frames, backtrace(frames, 24), STDERR_FILENO);
        inside = false;
    }
};

}  // namespace bench
