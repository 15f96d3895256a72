#pragma once
#include <cstdio>
#include <cstdlib>

// A broken promise of the code under the fuzzer: says which and stops the
// run, so the fuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition, ...)                                                   \
    do {                                                                             \
        if (!(condition)) {                                                          \
            std::fprintf(stderr, "fuzz check failed: %s: ", #condition);             \
            std::fprintf(stderr, __VA_ARGS__);                                       \
            std::fprintf(stderr, "\n");                                              \
            std::abort();                                                            \
        }                                                                            \
    } while (0)
