// Processor features, probed once per process (including the OS's support of
// the 256-bit register state).
#pragma once

namespace kelto {

// AVX2 and FMA: selects the vectorised executors and butterflies.
bool cpu_has_avx2_fma();

// AVX and FMA: selects the FMA build of the trigonometric routines.
bool cpu_has_avx_fma();

}  // namespace kelto
