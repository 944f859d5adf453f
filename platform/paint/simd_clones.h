// Marks a function whose loops are written to vectorise to be compiled three
// times, for machines with AVX-512 (sixteen floats or pixels at a time), with
// AVX2 (eight) and for any x86-64, the fitting one picked at load time. The
// files that use it are built with -ffp-contract=off: no form fuses a
// multiply and an add (AVX-512 machines have FMA), so all give the same
// results.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define LIPSTICK_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define LIPSTICK_VECTOR_CLONES
#endif
