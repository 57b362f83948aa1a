// FFT objects over FFTW 3.
//
// FFTW's planner is not thread-safe, so plan creation and destruction go
// through one process-wide lock; execution uses the new-array execute
// functions, which are. New-array execution requires the arrays to have the
// alignment of the arrays the plan was made with, so each object holds two
// plans: one made on SIMD-aligned arrays, one made with FFTW_UNALIGNED; each
// block runs the aligned plan only when all its pointers are aligned.
//
// FFTW aborts the process when one of its own allocations fails, so no plan
// is asked of it unless the memory it will work in can be had (see
// `has_room_for`).
#include "fft_engine.h"

#include <fftw3.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <type_traits>

#include "aligned_buffer.h"

namespace kelto {
namespace {

std::mutex& planner_mutex() {
    static std::mutex m;
    return m;
}

// The double and float entry points of FFTW under one name.
template <class T>
struct Engine;

template <>
struct Engine<double> {
    using Plan = fftw_plan;
    using Cpx = fftw_complex;
    static Plan plan_dft(int n, Cpx* in, Cpx* out, int sign, unsigned flags) {
        return fftw_plan_dft_1d(n, in, out, sign, flags);
    }
    static Plan plan_r2c(int n, double* in, Cpx* out, unsigned flags) {
        return fftw_plan_dft_r2c_1d(n, in, out, flags);
    }
    static void exec_dft(Plan p, Cpx* in, Cpx* out) { fftw_execute_dft(p, in, out); }
    static void exec_r2c(Plan p, double* in, Cpx* out) { fftw_execute_dft_r2c(p, in, out); }
    static void destroy(Plan p) { fftw_destroy_plan(p); }
    static int alignment_of(double* p) { return fftw_alignment_of(p); }
};

template <>
struct Engine<float> {
    using Plan = fftwf_plan;
    using Cpx = fftwf_complex;
    static Plan plan_dft(int n, Cpx* in, Cpx* out, int sign, unsigned flags) {
        return fftwf_plan_dft_1d(n, in, out, sign, flags);
    }
    static Plan plan_r2c(int n, float* in, Cpx* out, unsigned flags) {
        return fftwf_plan_dft_r2c_1d(n, in, out, flags);
    }
    static void exec_dft(Plan p, Cpx* in, Cpx* out) { fftwf_execute_dft(p, in, out); }
    static void exec_r2c(Plan p, float* in, Cpx* out) { fftwf_execute_dft_r2c(p, in, out); }
    static void destroy(Plan p) { fftwf_destroy_plan(p); }
    static int alignment_of(float* p) { return fftwf_alignment_of(p); }
};

// Planning arrays: FFTW_ESTIMATE never touches them, so they are left
// uncommitted (no zero fill) even for long transforms.
class PlanningArray {
public:
    PlanningArray(std::uint64_t count, std::size_t elem) {
        if (count != 0 && count <= SIZE_MAX / elem)
            p_ = ::operator new(static_cast<std::size_t>(count) * elem, std::align_val_t{kBufferAlignment},
                                std::nothrow);
    }
    PlanningArray(const PlanningArray&) = delete;
    PlanningArray& operator=(const PlanningArray&) = delete;
    ~PlanningArray() {
        if (p_ != nullptr) ::operator delete(p_, std::align_val_t{kBufferAlignment});
    }
    void* get() const { return p_; }

private:
    void* p_ = nullptr;
};

// ---- Room for the engine ----

constexpr std::uint64_t kUnlimited = UINT64_MAX;

// A "Name:   value kB" field of a /proc file in bytes, or kUnlimited when the
// file or the field cannot be read.
std::uint64_t proc_field_bytes(const char* path, const char* field) {
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) return kUnlimited;
    const std::size_t len = std::strlen(field);
    char line[256];
    std::uint64_t value = kUnlimited;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, field, len) != 0 || line[len] != ':') continue;
        unsigned long long kib = 0;
        if (std::sscanf(line + len + 1, "%llu", &kib) == 1 && kib <= UINT64_MAX / 1024) value = kib * 1024;
        break;
    }
    std::fclose(f);
    return value;
}

// What is left under a resource limit given the usage it counts.
std::uint64_t left_under(int resource, const char* usage_field) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
    const std::uint64_t used = proc_field_bytes("/proc/self/status", usage_field);
    if (used == kUnlimited) return kUnlimited;
    const std::uint64_t cap = limit.rlim_cur;
    return cap > used ? cap - used : 0;
}

// Bytes the process can still take: the address-space and data-segment
// limits against the current sizes, and for large requests the memory (and
// swap) the system has available. A bound that cannot be read does not
// restrict.
std::uint64_t available_bytes(std::uint64_t need) {
    std::uint64_t room = std::min(left_under(RLIMIT_AS, "VmSize"), left_under(RLIMIT_DATA, "VmData"));
    // Smaller requests than this are not refused by the allocator for want of
    // memory in the system; the check would only slow down small plans.
    constexpr std::uint64_t kSystemCheckBytes = std::uint64_t{64} << 20;
    if (need < kSystemCheckBytes) return room;
    const std::uint64_t mem = proc_field_bytes("/proc/meminfo", "MemAvailable");
    const std::uint64_t swap = proc_field_bytes("/proc/meminfo", "SwapFree");
    if (mem != kUnlimited) room = std::min(room, swap == kUnlimited ? mem : mem + std::min(swap, kUnlimited - mem));
    return room;
}

// Peak memory of planning and running one transform, in complex values.
// FFTW's measured peaks reach about 10n complex values for prime lengths
// (Rader's tables, and buffers it allocates while running; the planning
// arrays included), and its planner keeps some records of its own whatever
// the length.
constexpr std::uint64_t kWorkingValuesPerPoint = 12;
constexpr std::uint64_t kPlannerBytes = std::uint64_t{8} << 20;

template <class T>
std::uint64_t working_values(std::uint64_t n) {
    return n * kWorkingValuesPerPoint + kPlannerBytes / sizeof(Complex<T>);  // n <= INT_MAX: no overflow
}

// Called with the planner lock held, so concurrent plans are weighed one
// after the other.
template <class T>
bool has_room_for(std::uint64_t n) {
    const std::uint64_t need = working_values<T>(n);
    const std::uint64_t room = available_bytes(need * sizeof(Complex<T>));
    return room == kUnlimited || room / sizeof(Complex<T>) >= need;
}

const char* precision_name(double) { return "double"; }
const char* precision_name(float) { return "single"; }

// Lengths FFTW's interface cannot express (it takes an int), or 0.
std::string length_refusal(const char* what, std::uint64_t n) {
    if (n == 0) return std::string("FFTW cannot plan a ") + what + " FFT of length 0";
    return std::string("FFTW cannot plan a ") + what + " FFT of length " + std::to_string(n) +
           ": the largest length it accepts is " + std::to_string(INT_MAX);
}

template <class T>
DctError plan_failure(const char* what, std::uint64_t n) {
    return DctError::cant_create_underlying_fft(std::string("FFTW could not plan a ") + precision_name(T{}) +
                                                "-precision " + what + " FFT of length " + std::to_string(n));
}

template <class T>
class FftwComplexFft final : public ComplexFft<T> {
    using E = Engine<T>;
    using Cpx = typename E::Cpx;

public:
    FftwComplexFft(std::uint64_t n, Direction direction) : n_(n), direction_(direction) {}

    // Plans both variants; returns the failure or nothing.
    std::optional<DctError> plan() {
        const int sign = direction_ == Direction::Forward ? FFTW_FORWARD : FFTW_BACKWARD;
        PlanningArray work(n_, sizeof(Complex<T>));
        if (work.get() == nullptr) return DctError::out_of_memory(n_);
        Cpx* p = static_cast<Cpx*>(work.get());
        std::lock_guard<std::mutex> lock(planner_mutex());
        if (!has_room_for<T>(n_)) return DctError::out_of_memory(working_values<T>(n_));
        auto aligned = E::plan_dft(static_cast<int>(n_), p, p, sign, FFTW_ESTIMATE);
        if (aligned == nullptr) return plan_failure<T>("complex", n_);
        aligned_ = aligned;
        auto unaligned = E::plan_dft(static_cast<int>(n_), p, p, sign, FFTW_ESTIMATE | FFTW_UNALIGNED);
        if (unaligned == nullptr) return plan_failure<T>("complex", n_);
        unaligned_ = unaligned;
        return std::nullopt;
    }

    Status execute_with_scratch(std::span<Complex<T>> buffer, std::span<Complex<T>>) const override {
        if (buffer.size() % n_ != 0)
            return std::unexpected(DctError::fft_error("FFTW buffer of " + std::to_string(buffer.size()) +
                                                       " complex values is not a multiple of the FFT length " +
                                                       std::to_string(n_)));
        for (std::size_t off = 0; off < buffer.size(); off += n_) {
            Cpx* p = reinterpret_cast<Cpx*>(buffer.data() + off);
            const bool aligned = E::alignment_of(reinterpret_cast<T*>(p)) == 0;
            E::exec_dft(aligned ? aligned_ : unaligned_, p, p);
        }
        return {};
    }
    Direction direction() const override { return direction_; }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return 0; }

    ~FftwComplexFft() override {
        if (aligned_ != nullptr || unaligned_ != nullptr) {
            std::lock_guard<std::mutex> lock(planner_mutex());
            if (aligned_ != nullptr) E::destroy(aligned_);
            if (unaligned_ != nullptr) E::destroy(unaligned_);
        }
    }

private:
    std::uint64_t n_;
    Direction direction_;
    typename E::Plan aligned_ = nullptr;
    typename E::Plan unaligned_ = nullptr;
};

template <class T>
class FftwRealFft final : public RealToComplexFft<T> {
    using E = Engine<T>;
    using Cpx = typename E::Cpx;

public:
    explicit FftwRealFft(std::uint64_t n) : n_(n), out_len_(n / 2 + 1) {}

    std::optional<DctError> plan() {
        PlanningArray in(n_, sizeof(T));
        PlanningArray out(out_len_, sizeof(Complex<T>));
        if (in.get() == nullptr || out.get() == nullptr) return DctError::out_of_memory(n_);
        T* pi = static_cast<T*>(in.get());
        Cpx* po = static_cast<Cpx*>(out.get());
        const unsigned base = FFTW_ESTIMATE | FFTW_PRESERVE_INPUT;
        std::lock_guard<std::mutex> lock(planner_mutex());
        if (!has_room_for<T>(n_)) return DctError::out_of_memory(working_values<T>(n_));
        auto aligned = E::plan_r2c(static_cast<int>(n_), pi, po, base);
        if (aligned == nullptr) return plan_failure<T>("real-to-complex", n_);
        aligned_ = aligned;
        auto unaligned = E::plan_r2c(static_cast<int>(n_), pi, po, base | FFTW_UNALIGNED);
        if (unaligned == nullptr) return plan_failure<T>("real-to-complex", n_);
        unaligned_ = unaligned;
        return std::nullopt;
    }

    Status execute_with_scratch(std::span<const T> input, std::span<Complex<T>> output,
                                std::span<Complex<T>>) const override {
        if (input.size() % n_ != 0)
            return std::unexpected(DctError::fft_error("FFTW input of " + std::to_string(input.size()) +
                                                       " values is not a multiple of the FFT length " +
                                                       std::to_string(n_)));
        const std::size_t blocks = input.size() / n_;
        if (output.size() % out_len_ != 0 || output.size() / out_len_ != blocks)
            return std::unexpected(DctError::fft_error(
                "FFTW output of " + std::to_string(output.size()) + " complex values does not hold " +
                std::to_string(blocks) + " spectra of " + std::to_string(out_len_) + " values"));
        for (std::size_t b = 0; b < blocks; ++b) {
            // The plan preserves its input; FFTW's signature is not const.
            T* in = const_cast<T*>(input.data() + b * n_);
            Cpx* out = reinterpret_cast<Cpx*>(output.data() + b * out_len_);
            const bool aligned = E::alignment_of(in) == 0 && E::alignment_of(reinterpret_cast<T*>(out)) == 0;
            E::exec_r2c(aligned ? aligned_ : unaligned_, in, out);
        }
        return {};
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return 0; }

    ~FftwRealFft() override {
        if (aligned_ != nullptr || unaligned_ != nullptr) {
            std::lock_guard<std::mutex> lock(planner_mutex());
            if (aligned_ != nullptr) E::destroy(aligned_);
            if (unaligned_ != nullptr) E::destroy(unaligned_);
        }
    }

private:
    std::uint64_t n_;
    std::uint64_t out_len_;
    typename E::Plan aligned_ = nullptr;
    typename E::Plan unaligned_ = nullptr;
};

}  // namespace

template <class T>
DctResult<ComplexFftHandle<T>> make_complex_fft(std::uint64_t n, Direction direction) {
    if (n == 0 || n > static_cast<std::uint64_t>(INT_MAX))
        return std::unexpected(DctError::cant_create_underlying_fft(length_refusal("complex", n)));
    auto fft = std::make_shared<FftwComplexFft<T>>(n, direction);
    if (auto failure = fft->plan()) return std::unexpected(std::move(*failure));
    return ComplexFftHandle<T>(std::move(fft));
}

template <class T>
DctResult<RealToComplexFftHandle<T>> make_real_fft(std::uint64_t n) {
    if (n == 0 || n > static_cast<std::uint64_t>(INT_MAX))
        return std::unexpected(DctError::cant_create_underlying_fft(length_refusal("real-to-complex", n)));
    auto fft = std::make_shared<FftwRealFft<T>>(n);
    if (auto failure = fft->plan()) return std::unexpected(std::move(*failure));
    return RealToComplexFftHandle<T>(std::move(fft));
}

template DctResult<ComplexFftHandle<float>> make_complex_fft<float>(std::uint64_t, Direction);
template DctResult<ComplexFftHandle<double>> make_complex_fft<double>(std::uint64_t, Direction);
template DctResult<RealToComplexFftHandle<float>> make_real_fft<float>(std::uint64_t);
template DctResult<RealToComplexFftHandle<double>> make_real_fft<double>(std::uint64_t);

}  // namespace kelto
