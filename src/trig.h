// sin, cos and tan of pi*x, in both precisions: the source of every twiddle
// factor. Results are correctly rounded or within one ulp. Each precision has
// a plain and an FMA build; the one used is chosen once per process.
#pragma once

namespace kelto {

template <class T>
struct SinCos {
    T sin;
    T cos;
};

SinCos<double> sincospi(double x);
SinCos<float> sincospi(float x);
double sinpi(double x);
float sinpi(float x);
double cospi(double x);
float cospi(float x);
double tanpi(double x);
float tanpi(float x);

// The two builds, reachable directly for testing; the FMA build may only run
// where `cpu_has_avx_fma()` holds.
namespace trig_plain {
SinCos<double> sincospi(double x);
SinCos<float> sincospi(float x);
double tanpi(double x);
float tanpi(float x);
}  // namespace trig_plain
namespace trig_fma {
SinCos<double> sincospi(double x);
SinCos<float> sincospi(float x);
double tanpi(double x);
float tanpi(float x);
}  // namespace trig_fma

}  // namespace kelto
