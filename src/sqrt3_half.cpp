/*
 * Derives the single-precision cos(pi/6) from the shared f32 sincospi.
 */
#include "sqrt3_half.h"

#include "trig.h"

namespace kelto {

float make_sqrt3_half_f32() { return sincospi(-1.0f / 6.0f).cos; }

}  // namespace kelto
