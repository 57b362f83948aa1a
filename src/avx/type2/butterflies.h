// Factories of the AVX2/FMA DCT-II butterflies of lengths 3 to 27 and the
// length-4 DST-II butterfly, one per length and precision. They build the
// vectorised executor only; call them only where `cpu_has_avx2_fma()` holds.
// Constants are passed in the order the portable twins take them.
#pragma once

#include <array>

#include "avx/avx_store.h"
#include "executor.h"

namespace kelto {

// c = cos(pi/6)
ExecutorHandle<double> make_avx_dct2_butterfly3d(double c);
ExecutorHandle<float> make_avx_dct2_butterfly3f(float c);
// cos(pi/8), sin(pi/8)
ExecutorHandle<double> make_avx_dct2_butterfly4d(double a, double b);
ExecutorHandle<float> make_avx_dct2_butterfly4f(float a, float b);
ExecutorHandle<double> make_avx_dst2_butterfly4d(double a, double b);
ExecutorHandle<float> make_avx_dst2_butterfly4f(float a, float b);
ExecutorHandle<double> make_avx_dct2_butterfly5d();
ExecutorHandle<float> make_avx_dct2_butterfly5f();
// c = cos(pi/6)
ExecutorHandle<double> make_avx_dct2_butterfly6d(double c);
ExecutorHandle<float> make_avx_dct2_butterfly6f(float c);
// cos(pi/8), sin(pi/8), cos(pi/16), sin(pi/16), cos(3pi/16), sin(3pi/16)
ExecutorHandle<double> make_avx_dct2_butterfly8d(const std::array<double, 6>& k);
ExecutorHandle<float> make_avx_dct2_butterfly8f(const std::array<float, 6>& k);
ExecutorHandle<double> make_avx_dct2_butterfly9d();
ExecutorHandle<float> make_avx_dct2_butterfly9f();
// cos(pi/8), sin(pi/8), cos(pi/6)
ExecutorHandle<double> make_avx_dct2_butterfly12d(double p, double q, double h);
ExecutorHandle<float> make_avx_dct2_butterfly12f(float p, float q, float h);
// (cos, sin) of pi/8, pi/16, 3pi/16, pi/8, pi/32, 3pi/32, 5pi/32, 7pi/32
ExecutorHandle<double> make_avx_dct2_butterfly16d(const std::array<double, 16>& s);
ExecutorHandle<float> make_avx_dct2_butterfly16f(const std::array<float, 16>& s);
// The eight vectors of pack_butterfly25_avx_twiddles.
ExecutorHandle<double> make_avx_dct2_butterfly25d(const std::array<AvxStoreD, 8>& t);
ExecutorHandle<float> make_avx_dct2_butterfly25f(const std::array<AvxStoreF, 8>& t);
// The radix-3 table of 27 (12 vectors in f64, 8 in f32).
ExecutorHandle<double> make_avx_dct2_butterfly27d(const std::array<AvxStoreD, 12>& t);
ExecutorHandle<float> make_avx_dct2_butterfly27f(const std::array<AvxStoreF, 8>& t);
ExecutorHandle<double> make_avx_dct2_butterfly7d();
ExecutorHandle<float> make_avx_dct2_butterfly7f();
ExecutorHandle<double> make_avx_dct2_butterfly11d();
ExecutorHandle<float> make_avx_dct2_butterfly11f();
ExecutorHandle<double> make_avx_dct2_butterfly13d();
ExecutorHandle<float> make_avx_dct2_butterfly13f();
ExecutorHandle<double> make_avx_dct2_butterfly17d();
ExecutorHandle<float> make_avx_dct2_butterfly17f();
ExecutorHandle<double> make_avx_dct2_butterfly19d();
ExecutorHandle<float> make_avx_dct2_butterfly19f();
ExecutorHandle<double> make_avx_dct2_butterfly23d();
ExecutorHandle<float> make_avx_dct2_butterfly23f();

}  // namespace kelto
