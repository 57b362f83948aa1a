/*
 * Normalises an executor's output in place after it runs. ortho_rule maps a kind to a factor of N,
 * optional 1/sqrt(2) weights on the first and last outputs, and an input correction. wrap_scaling
 * turns that rule, or the plain sqrt(2/N) of scale mode, into a Factors value and wraps the inner
 * executor. At execution the inner transform runs, then finish_block adjusts each block of N
 * outputs, using the block's first and last inputs when a correction is set.
 */
#include "scaling_wrapper.h"

#include <cmath>

namespace kelto {

namespace {

// 1/sqrt(2), sqrt(2) - 1 and (sqrt(2) - 1)/2; the float forms are these
// doubles rounded once.
constexpr double kFracSqrt2 = 0.7071067811865476;
// Used as the correction coefficient: sqrt(2) - 1 for the both-ends correction, and half of it for
// the single-end ones.
constexpr double kSqrt2Minus1 = 0.41421356237309515;
constexpr double kHalfSqrt2Minus1 = 0.20710678118654757;

// One kind's orthonormal rule: the overall factor as a function of N, whether the first and last
// outputs get 1/sqrt(2), and which input correction applies.
struct OrthoRule {
    double (*factor)(double n);
    bool first;
    bool last;
    InputCorrection correction;
};

double sqrt_two_over(double d) { return std::sqrt(2.0 / d); }

OrthoRule ortho_rule(TransformKind kind) {
    using C = InputCorrection;
    auto two_over_n = [](double n) { return sqrt_two_over(n); };
    auto two_over_n_minus_half = [](double n) { return sqrt_two_over(n - 0.5); };
    auto two_over_n_plus_half = [](double n) { return sqrt_two_over(n + 0.5); };
    switch (kind) {
        // The factor is sqrt(1/(2(N - 1))), for example 0.3536 for N = 5; N = 1 would divide by
        // zero, which wrap_scaling refuses beforehand.
        case TransformKind::Dct1: return {[](double n) { return std::sqrt(1.0 / ((n - 1.0) * 2.0)); }, true, true, C::BothEnds};
        case TransformKind::Dst1: return {[](double n) { return sqrt_two_over(n + 1.0); }, false, false, C::None};
        case TransformKind::Dct2: return {two_over_n, true, false, C::None};
        case TransformKind::Dct3: return {two_over_n, false, false, C::FirstInput};
        case TransformKind::Dct4: return {two_over_n, false, false, C::None};
        case TransformKind::Dst2: return {two_over_n, false, true, C::None};
        case TransformKind::Dst3: return {two_over_n, false, false, C::LastInput};
        case TransformKind::Dst4: return {two_over_n, false, false, C::None};
        // These are the half-shifted lengths: N = 4 gives sqrt(2/3.5), about 0.756, here, and
        // sqrt(2/4.5), about 0.667, for the plus-half kinds.
        case TransformKind::Dct5: return {two_over_n_minus_half, true, false, C::FirstInput};
        case TransformKind::Dst5: return {two_over_n_plus_half, false, false, C::None};
        case TransformKind::Dct6: return {two_over_n_minus_half, true, false, C::LastInput};
        case TransformKind::Dst6: return {two_over_n_plus_half, false, false, C::None};
        case TransformKind::Dct7: return {two_over_n_minus_half, false, true, C::FirstInput};
        case TransformKind::Dst7: return {two_over_n_plus_half, false, false, C::None};
        case TransformKind::Dct8: return {two_over_n_plus_half, false, false, C::None};
        case TransformKind::Dst8: return {two_over_n_minus_half, false, true, C::LastInput};
    }
    // Reached only for a value outside the listed kinds: sqrt(2/N) with no end weights or
    // correction.
    return {two_over_n, false, false, C::None};
}

}  // namespace

template <class T>
void ScalingWrapper<T>::finish_block(T* y, std::uint64_t n, T x_first, T x_last) const {
    const T c = f_.correction_coefficient;
    // The correction is added before any factor, so it is scaled along with the transform output.
    switch (f_.correction) {
        case InputCorrection::None: break;
        case InputCorrection::FirstInput:
            for (std::uint64_t j = 0; j < n; ++j) y[j] += c * x_first;
            break;
        case InputCorrection::LastInput:
            for (std::uint64_t j = 0; j < n; ++j) {
                if (j % 2 == 0) y[j] += c * x_last;
                else y[j] -= c * x_last;
            }
            break;
        case InputCorrection::BothEnds:
            for (std::uint64_t j = 0; j < n; ++j) {
                // BothEnds adds the alternating last-input term and c*x_first together, with c =
                // sqrt(2) - 1.
                const T last_term = j % 2 == 0 ? c * x_last : -(c * x_last);
                const T s = last_term + c * x_first;
                y[j] = s + y[j];
            }
            break;
    }
    if (f_.apply_factor)
        for (std::uint64_t j = 0; j < n; ++j) y[j] *= f_.overall;
    // For N = 1, y[0] is also y[n - 1]; the only rule that sets both flags is DCT-I, which
    // wrap_scaling refuses at length 1.
    if (f_.scale_first) y[0] *= f_.first_factor;
    if (f_.scale_last) y[n - 1] *= f_.last_factor;
}

template <class T>
Status ScalingWrapper<T>::execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const {
    const std::uint64_t n = inner_->length();
    if (f_.correction == InputCorrection::None) {
        // Without a correction, the whole buffer goes to the inner executor in one call.
        if (auto r = inner_->execute_with_scratch(buffer, scratch); !r) return r;
        // A zero-length inner plan, possible in scale mode, has no blocks, and stepping b by 0
        // would never end.
        if (n == 0) return {};
        for (std::size_t b = 0; b < buffer.size(); b += n) finish_block(buffer.data() + b, n, 0, 0);
        return {};
    }
    // The correction needs each block's input ends, which an in-place inner
    // call overwrites: run block by block, after the same checks the inner
    // executor would make on the whole buffer.
    if (auto r = check_in_place(buffer.size(), n, scratch.size(), scratch_length()); !r) return r;
    // Only the ortho branch sets a correction, and it refuses N = 0, so n is positive here and b
    // advances.
    for (std::size_t b = 0; b < buffer.size(); b += n) {
        std::span<T> block = buffer.subspan(b, n);
        const T x_first = block[0];
        const T x_last = block[n - 1];
        if (auto r = inner_->execute_with_scratch(block, scratch); !r) return r;
        finish_block(block.data(), n, x_first, x_last);
    }
    return {};
}

template <class T>
Status ScalingWrapper<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                            std::span<T> scratch) const {
    const std::uint64_t n = inner_->length();
    // The inner executor's own checks, made here first: they come before any
    // correction value is read.
    if (auto r = check_out_of_place(input.size(), output.size(), n, scratch.size(), scratch_length()); !r) return r;
    if (f_.correction == InputCorrection::None) {
        if (auto r = inner_->execute_out_of_place_with_scratch(input, output, scratch); !r) return r;
        if (n == 0) return {};
        for (std::size_t b = 0; b < output.size(); b += n) finish_block(output.data() + b, n, 0, 0);
        return {};
    }
    // The input ends are read before the inner call, block by block, so the
    // correction stays right even if a caller's buffers overlap.
    for (std::size_t b = 0; b < input.size(); b += n) {
        const T x_first = input[b];
        // b + n - 1 is the block's last input; for example, it is 15 for the second block of 8.
        const T x_last = input[b + n - 1];
        if (auto r = inner_->execute_out_of_place_with_scratch(input.subspan(b, n), output.subspan(b, n), scratch); !r)
            return r;
        finish_block(output.data() + b, n, x_first, x_last);
    }
    return {};
}

template <class T>
PlanResult<T> wrap_scaling(ExecutorHandle<T> inner, TransformKind kind, Scaling scaling) {
    using Factors = typename ScalingWrapper<T>::Factors;
    const std::uint64_t len = inner->length();
    const double n = static_cast<double>(len);
    Factors f;
    f.mode = scaling;
    switch (scaling) {
        // No wrapper at all: the inner executor itself is the plan.
        case Scaling::None: return inner;
        case Scaling::Scale:
            // Scale mode ignores the kind: N = 8 gives sqrt(2/8) = 0.5 on every output, with no
            // end weights or correction.
            f.overall = static_cast<T>(sqrt_two_over(n));
            break;
        case Scaling::Ortho: {
            if (len == 0) return std::unexpected(DctError::zero_sized_dct());
            // DCT-I's factor divides by N - 1, so DCT-I of length 1 is refused here.
            if (kind == TransformKind::Dct1 && len == 1) return std::unexpected(DctError::minimum_points(2, "DCT-I"));
            const OrthoRule rule = ortho_rule(kind);
            f.overall = static_cast<T>(rule.factor(n));
            f.scale_first = rule.first;
            // Both end factors are set to 1/sqrt(2) and take effect only where the rule's flag is
            // set.
            f.first_factor = static_cast<T>(kFracSqrt2);
            f.scale_last = rule.last;
            f.last_factor = static_cast<T>(kFracSqrt2);
            f.correction = rule.correction;
            // With correction None, the coefficient is stored but never used.
            f.correction_coefficient =
                static_cast<T>(rule.correction == InputCorrection::BothEnds ? kSqrt2Minus1 : kHalfSqrt2Minus1);
            break;
        }
    }
    return std::make_shared<const ScalingWrapper<T>>(f, std::move(inner));
}

template <class T>
std::string ScalingWrapper<T>::describe() const {
    const char* mode = f_.mode == Scaling::Ortho ? "ortho" : f_.mode == Scaling::Scale ? "scale" : "none";
    return std::string("ScalingWrapper(") + mode + "; " + inner_->describe() + ")";
}

template class ScalingWrapper<float>;
template class ScalingWrapper<double>;
template PlanResult<float> wrap_scaling<float>(ExecutorHandle<float>, TransformKind, Scaling);
template PlanResult<double> wrap_scaling<double>(ExecutorHandle<double>, TransformKind, Scaling);

}  // namespace kelto
