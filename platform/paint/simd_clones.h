// Marks a function whose loops are written to vectorise to be compiled twice
// where the machine may have AVX2 (eight floats or pixels at a time) and
// picked at load time. Neither form may contract multiplies and adds into
// fused ones (AVX2 alone does not bring FMA), so both give the same results.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#define LIPSTICK_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LIPSTICK_AVX2_CLONES
#endif
