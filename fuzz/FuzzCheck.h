// FUZZ_CHECK: the oracle check of the fuzz targets. A failed check names its condition and line on
// stderr and aborts, so libFuzzer keeps the input and the report says what it broke.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(ok)                                                                  \
    do {                                                                                \
        if (!(ok)) {                                                                    \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, #ok); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)
