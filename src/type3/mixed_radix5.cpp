/*
 * Supplies the radix-5 coefficient tables and the float and double radix-5 factories over the
 * shared odd-radix frame.
 */
#include "type3/mixed_radix5.h"

namespace kelto {

// The table is built at compile time and has static lifetime, so the returned reference stays
// valid for every caller.
const Dct3RadixTables<5>& dct3_radix_tables5() {
    // cos(k pi/5), sin(k pi/5); then the Y, Z and column-0 rows.
    static constexpr Dct3RadixTables<5> tables = {
    {0, 0.8090169943749473, 0.30901699437494723, 0, 0},
    {0, 0.5877852522924732, 0.9510565162951536, 0, 0},
    {{1, 2}, {-2, -1}},
    {{-1, -2}, {-2, 1}},
    {{2, 1}, {1, -2}},
    };
    return tables;
}

template <class T>
PlanResult<T> make_dct3_mixed_radix5(ExecutorHandle<T> inner) {
    // The message reaches only create's length assertion, which the AVX2 path skips.
    return make_dct3_mixed_radix_p<T, 5>(std::move(inner), dct3_radix_tables5(),
                                          "DCT-III Mixed-Radix-5 inner DCT-III length must be N / 5");
}

template class Dct3MixedRadixP<float, 5>;
template class Dct3MixedRadixP<double, 5>;
template PlanResult<float> make_dct3_mixed_radix5<float>(ExecutorHandle<float>);
template PlanResult<double> make_dct3_mixed_radix5<double>(ExecutorHandle<double>);

}  // namespace kelto
