// Processor features, probed once per process (including the OS's support of
// the 256-bit register state).
#pragma once

namespace kelto {

// AVX2 and FMA: selects the vectorised executors and butterflies.
bool cpu_has_avx2_fma();

// AVX and FMA: selects the FMA build of the trigonometric routines.
bool cpu_has_avx_fma();

// From this call on, both probes above answer false, so the process plans as
// on a processor without AVX2 and FMA. Call it before the first plan: cached
// executors and tables built earlier keep what they were built with. For the
// tools (`--isa portable`) and for tests run in a process of their own.
void force_portable_isa();

}  // namespace kelto
