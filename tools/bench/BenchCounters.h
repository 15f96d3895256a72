#pragma once
#include <benchmark/benchmark.h>

namespace bench {

// Time per item of one iteration, in seconds: the library prints it with an
// SI prefix and "s" (450ns, 1.6us).
inline benchmark::Counter TimePerItem(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace bench
