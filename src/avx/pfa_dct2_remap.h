// The vectorised index remap of the 32-bit prime-factor DCT-II. Call only
// where `cpu_has_avx2_fma()` holds.
#pragma once

#include "type2/coprime.h"

namespace kelto {

// A new handle to the stateless AVX2 remap; same contract and results as
// `Dct2CoprimeRemap<float>`.
Dct2RemapHandle<float> make_avx_pfa_dct2_remap();

}  // namespace kelto
