// The vectorised 32-bit spectrum multiplier. Only call where
// `cpu_has_avx2_fma()` holds.
#pragma once

#include "spectrum_mul.h"

namespace kelto {

SpectrumMultiplierHandle<float> make_avx_spectrum_multiplier_f32();

}  // namespace kelto
