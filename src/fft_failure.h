// How a failure of the FFT engine while running reaches the caller of an
// FFT-based executor: always as `FftError` carrying the engine's text.
#pragma once

#include <utility>

#include "error.h"

namespace kelto {

inline Status as_fft_failure(Status status) {
    if (status || status.error().kind == DctErrorKind::FftError) return status;
    return std::unexpected(fft_error_to_underlying(std::move(status.error())));
}

}  // namespace kelto
