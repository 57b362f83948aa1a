/*
 * Supplies the radix-9 coefficient tables and the float and double radix-9 factories over the
 * shared odd-radix frame.
 */
#include "type3/mixed_radix9.h"

namespace kelto {

// In row 1 of the Y table, code -9 becomes the coefficient -1 and code 3 becomes cos[3] = 0.5;
// each 0 in a table drops that term.
const Dct3RadixTables<9>& dct3_radix_tables9() {
    // cos(k pi/9), sin(k pi/9); then the Y, Z and column-0 rows.
    static constexpr Dct3RadixTables<9> tables = {
    {0, 0.9396926207859083, 0.7660444431189778, 0.5, 0.17364817766692972},
    {0, 0.3420201433256689, 0.6427876096865396, 0.8660254037844392, 0.9848077530122081},
    {{1, 2, 3, 4}, {3, -3, -9, -3}, {-4, -1, 3, 2}, {-2, 4, 3, -1}},
    {{-1, -2, -3, -4}, {-3, -3, 0, 3}, {-4, 1, 3, -2}, {-2, 4, -3, 1}},
    {{4, 3, 2, 1}, {3, 0, -3, -3}, {2, -3, -1, 4}, {1, -3, 4, -2}},
    };
    return tables;
}

template <class T>
PlanResult<T> make_dct3_mixed_radix9(ExecutorHandle<T> inner) {
    // The message is checked only by create, which the vectorised path skips.
    return make_dct3_mixed_radix_p<T, 9>(std::move(inner), dct3_radix_tables9(),
                                          "DCT-III Mixed-Radix-9 inner DCT-III length must be N / 9");
}

template class Dct3MixedRadixP<float, 9>;
template class Dct3MixedRadixP<double, 9>;
template PlanResult<float> make_dct3_mixed_radix9<float>(ExecutorHandle<float>);
template PlanResult<double> make_dct3_mixed_radix9<double>(ExecutorHandle<double>);

}  // namespace kelto
