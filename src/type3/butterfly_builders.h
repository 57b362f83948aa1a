// Builders of the DCT-III butterflies of lengths 21 to 64: each computes its
// butterfly's table with the pi-scaled routines of its own precision (a 32-bit
// table is computed in 32 bits, not narrowed) and returns the executor in a new
// shared handle. The cache cells of these lengths call them.
#pragma once

#include "executor.h"

namespace kelto {

template <class T> ExecutorHandle<T> make_dct3_butterfly21();
template <class T> ExecutorHandle<T> make_dct3_butterfly24();
template <class T> ExecutorHandle<T> make_dct3_butterfly26();
template <class T> ExecutorHandle<T> make_dct3_butterfly28();
template <class T> ExecutorHandle<T> make_dct3_butterfly30();
template <class T> ExecutorHandle<T> make_dct3_butterfly32();
template <class T> ExecutorHandle<T> make_dct3_butterfly35();
template <class T> ExecutorHandle<T> make_dct3_butterfly36();
// `inner` is the DCT-III of length 32 the butterfly keeps (a panic otherwise).
template <class T> ExecutorHandle<T> make_dct3_butterfly64(ExecutorHandle<T> inner);

}  // namespace kelto
