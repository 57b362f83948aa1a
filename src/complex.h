// Interleaved complex value (real part first), the layout of every twiddle
// table and FFT buffer in the library.
#pragma once

namespace kelto {

template <class T>
struct Complex {
    T re;
    T im;
    bool operator==(const Complex&) const = default;
};

static_assert(sizeof(Complex<double>) == 2 * sizeof(double));
static_assert(sizeof(Complex<float>) == 2 * sizeof(float));

}  // namespace kelto
