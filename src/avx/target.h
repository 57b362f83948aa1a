// Functions marked with KELTO_AVX2 are compiled for AVX2+FMA while the rest of
// the library stays baseline x86-64. Only call them after
// `cpu_has_avx2_fma()`; keep them (and any helper they use) in anonymous
// namespaces or marked the same way, so no AVX code is shared with baseline code.
#pragma once

#define KELTO_AVX2 __attribute__((target("avx2,fma")))
