/*
 * Supplies the radix-7 coefficient tables and the float and double radix-7 factories over the
 * shared odd-radix frame.
 */
#include "type3/mixed_radix7.h"

namespace kelto {

// The table has static lifetime; code 3 in row 0 of the Y table selects cos[3], the table's cos(3
// pi/7).
const Dct3RadixTables<7>& dct3_radix_tables7() {
    // cos(k pi/7), sin(k pi/7); then the Y, Z and column-0 rows.
    static constexpr Dct3RadixTables<7> tables = {
    {0, 0.900968867902419, 0.6234898018587334, 0.2225209339563141, 0},
    {0, 0.43388373911755823, 0.7818314824680299, 0.9749279121818237, 0},
    {{1, 2, 3}, {3, -1, -2}, {-2, -3, 1}},
    {{-1, -2, -3}, {-3, -1, 2}, {-2, 3, -1}},
    {{3, 2, 1}, {2, -1, -3}, {1, -3, 2}},
    };
    return tables;
}

template <class T>
PlanResult<T> make_dct3_mixed_radix7(ExecutorHandle<T> inner) {
    // The message is used only by create, which is not reached when AVX2 with FMA is present.
    return make_dct3_mixed_radix_p<T, 7>(std::move(inner), dct3_radix_tables7(),
                                          "DCT-III Mixed-Radix-7 inner DCT-III length must be N / 7");
}

template class Dct3MixedRadixP<float, 7>;
template class Dct3MixedRadixP<double, 7>;
template PlanResult<float> make_dct3_mixed_radix7<float>(ExecutorHandle<float>);
template PlanResult<double> make_dct3_mixed_radix7<double>(ExecutorHandle<double>);

}  // namespace kelto
