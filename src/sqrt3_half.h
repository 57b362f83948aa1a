// cos(pi/6) in single precision, shared by the f32 initialisers of several
// butterflies so they all hold the same value.
#pragma once

namespace kelto {

// The cosine that the f32 sincospi returns at -1/6.
float make_sqrt3_half_f32();

}  // namespace kelto
