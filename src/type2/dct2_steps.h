// The five-point and seven-point DCT-II steps that the butterflies of lengths
// 10, 14 and 15 run inline. Written over the lane type V like the butterfly
// kernels; every parenthesised sum is evaluated as written, and a leading
// minus is an exact sign change of the value it applies to.
#pragma once

namespace kelto::dct2_steps {

// DCT-II of length 5 of a[0..4].
template <class T, class V>
inline void step5(const V (&a)[5], V (&r)[5]) {
    const T c_pi_10 = static_cast<T>(0.9510565162951535);
    const T c_3pi_10 = static_cast<T>(0.5877852522924731);
    const T c_pi_5 = static_cast<T>(0.8090169943749475);
    const T c_2pi_5 = static_cast<T>(0.30901699437494745);
    const V u0 = a[0] + a[4];
    const V u1 = a[1] + a[3];
    const V d0 = a[0] - a[4];
    const V d1 = a[1] - a[3];
    r[0] = (u0 + u1) + a[2];
    r[1] = d1 * c_3pi_10 + d0 * c_pi_10;
    r[2] = -((u1 * c_2pi_5 - u0 * c_pi_5) + a[2]);
    r[3] = -(d1 * c_pi_10 - d0 * c_3pi_10);
    r[4] = (u0 * c_2pi_5 - u1 * c_pi_5) + a[2];
}

// DCT-II of length 7 of a[0..6].
template <class T, class V>
inline void step7(const V (&a)[7], V (&r)[7]) {
    const T c_pi_14 = static_cast<T>(0.9749279121818236);
    const T c_3pi_14 = static_cast<T>(0.7818314824680298);
    const T c_5pi_14 = static_cast<T>(0.4338837391175581);
    const T c_pi_7 = static_cast<T>(0.9009688679024191);
    const T c_2pi_7 = static_cast<T>(0.6234898018587335);
    const T c_3pi_7 = static_cast<T>(0.2225209339563144);
    const V u0 = a[0] + a[6];
    const V u1 = a[1] + a[5];
    const V u2 = a[2] + a[4];
    const V d0 = a[0] - a[6];
    const V d1 = a[1] - a[5];
    const V d2 = a[2] - a[4];
    r[0] = ((u0 + u1) + u2) + a[3];
    r[1] = d2 * c_5pi_14 + (d1 * c_3pi_14 + d0 * c_pi_14);
    r[2] = -((u2 * c_2pi_7 - (u0 * c_pi_7 + u1 * c_3pi_7)) + a[3]);
    r[3] = -(d2 * c_pi_14 + (d1 * c_5pi_14 - d0 * c_3pi_14));
    r[4] = ((u0 * c_2pi_7 - u1 * c_pi_7) - u2 * c_3pi_7) + a[3];
    r[5] = d2 * c_3pi_14 + (d0 * c_5pi_14 - d1 * c_pi_14);
    r[6] = -(((u1 * c_2pi_7 - u0 * c_3pi_7) - u2 * c_pi_7) + a[3]);
}

}  // namespace kelto::dct2_steps
