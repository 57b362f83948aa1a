// kelto_bench: the library's executors against FFTW's r2r transforms of the
// same kind, timed in one process on the same data. A benchmark, not a test.
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <expected>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "aligned_buffer.h"
#include "bench_scan.h"
#include "error.h"
#include "kind_names.h"
#include "planner.h"
#include "tool_args.h"

namespace {

using namespace kelto;
using namespace kelto::tools;

// Each timed loop must last at least this long; loop_calls sizes the call count to reach it.
constexpr double kMinLoopSeconds = 0.02;
// With an odd count of repeats, median picks one actual repeat, here index 3 of the sorted seven.
constexpr int kRepeats = 7;

// The scan table at the end is built from kScanRows, so the help text lists the same lengths that
// --scan runs.
std::string usage_text() {
    std::string s =
        "usage: kelto_bench [--kinds K1,K2,...] [--dtypes f32,f64] (--lengths LIST | --scan)\n"
        "                   [--batch B] [--isa native|portable] [--csv]\n"
        "\n"
        "Times, for each kind, dtype and length N (in that nesting), the library's\n"
        "executor against FFTW's r2r plan of the same kind on the same data, in this\n"
        "process, and prints nanoseconds per block of N values.\n"
        "\n"
        "  --kinds LIST     comma list of kind names as the Python module accepts them\n"
        "                   (dct1 ... dct8, dst1 ... dst8, type2, type4, mdct, imdct;\n"
        "                   printed by their canonical names); default: every kind of\n"
        "                   the scan below, in its order\n"
        "  --dtypes LIST    comma list of f32, float32, f64, float64 (default f32,f64)\n"
        "  --lengths LIST   comma list of lengths and inclusive ranges, e.g. 20-37,48\n"
        "  --scan           the fixed lengths below for each kind instead of --lengths\n"
        "  --batch B        blocks per call (default 1)\n";
    s += kIsaUsage;
    s +=
        "  --csv            CSV with the header kind,dtype,n,batch,kelto_ns,fftw_ns\n"
        "                   (fftw_ns empty where FFTW has no such kind); the default is\n"
        "                   an aligned table with the ratio fftw/kelto (above 1: the\n"
        "                   library is faster)\n"
        "\n"
        "What is timed. The library: the planner's executor with scaling \"none\",\n"
        "execute_with_scratch in place on a preallocated buffer of B*N values with a\n"
        "preallocated scratch; mdct and imdct have no in-place form and run\n"
        "execute_out_of_place_with_scratch (2N values in, N out per block for mdct,\n"
        "N in, 2N out for imdct). FFTW: fftw_plan_many_r2r / fftwf_plan_many_r2r\n"
        "with howmany = B, FFTW_MEASURE, out of place from the input array into a\n"
        "separate one, planned before timing: REDFT00/10/01/11 for dct1-dct4,\n"
        "RODFT00/10/01/11 for dst1-dst4; the other kinds have no FFTW column. Both\n"
        "start from the same random values in [-1, 1). A transform repeated in place\n"
        "grows its values, so the library's buffer is copied back from the\n"
        "untouched input every C calls, C chosen from the growth of one call so the\n"
        "values stay far from overflow; that copy is inside the timed loop, costing\n"
        "1/C of one copy of the buffer per call. Each side runs a loop sized to take\n"
        "at least 20 ms; the two sides alternate over 7 repeats so drift hits both,\n"
        "and each reports the median repeat, divided by the calls and by B.\n"
        "FFTW's wisdom is forgotten after each of its plans, so the library's own\n"
        "FFTW_ESTIMATE plans never pick up what the measured plans learned.\n"
        "\n"
        "--scan lengths (every cached length and at least one length of every\n"
        "branch of each kind's planner):\n";
    for (const ScanRow& row : kScanRows) s += std::string("  ") + row.kind + ": " + row.lengths + "\n";
    s += "\nExit status: 0; 1 when a length could not be planned or run (its error is\n"
         "printed on standard error and the other rows still run); 2 for bad arguments.\n";
    return s;
}

// Returns 2, the exit status for bad arguments, so main can return it directly.
int usage_error(const std::string& message) {
    std::fprintf(stderr, "kelto_bench: %s (--help for usage)\n", message.c_str());
    return 2;
}

// ---------------------------------------------------------------------------
// FFTW in both precisions under one name.

template <class T>
struct Fftw;

template <>
struct Fftw<double> {
    using Plan = fftw_plan;
    static double* alloc(std::size_t count) { return fftw_alloc_real(count); }
    static void release(double* p) { fftw_free(p); }
    static Plan plan(int n, int howmany, double* in, double* out, fftw_r2r_kind kind) {
        // The plan is rank 1 with stride 1 and distance n between blocks, so the B blocks lie back
        // to back in each array.
        return fftw_plan_many_r2r(1, &n, howmany, in, nullptr, 1, n, out, nullptr, 1, n, &kind, FFTW_MEASURE);
    }
    static void execute(Plan p) { fftw_execute(p); }
    static void destroy(Plan p) { fftw_destroy_plan(p); }
    static void forget_wisdom() { fftw_forget_wisdom(); }
};

template <>
struct Fftw<float> {
    using Plan = fftwf_plan;
    static float* alloc(std::size_t count) { return fftwf_alloc_real(count); }
    static void release(float* p) { fftwf_free(p); }
    static Plan plan(int n, int howmany, float* in, float* out, fftwf_r2r_kind kind) {
        return fftwf_plan_many_r2r(1, &n, howmany, in, nullptr, 1, n, out, nullptr, 1, n, &kind, FFTW_MEASURE);
    }
    static void execute(Plan p) { fftwf_execute(p); }
    static void destroy(Plan p) { fftwf_destroy_plan(p); }
    static void forget_wisdom() { fftwf_forget_wisdom(); }
};

// Only the Plain family maps to a kind, and only types 1 to 4. Every other kind gets nullopt and
// has no FFTW column.
std::optional<fftw_r2r_kind> fftw_kind(const NamedKind& choice) {
    if (choice.family != NamedKind::Family::Plain) return std::nullopt;
    switch (choice.kind) {
        case TransformKind::Dct1: return FFTW_REDFT00;
        case TransformKind::Dct2: return FFTW_REDFT10;
        case TransformKind::Dct3: return FFTW_REDFT01;
        case TransformKind::Dct4: return FFTW_REDFT11;
        case TransformKind::Dst1: return FFTW_RODFT00;
        case TransformKind::Dst2: return FFTW_RODFT10;
        case TransformKind::Dst3: return FFTW_RODFT01;
        case TransformKind::Dst4: return FFTW_RODFT11;
        default: return std::nullopt;
    }
}

// An FFTW r2r plan over its own input and output arrays.
template <class T>
class FftwSide {
public:
    FftwSide() = default;
    // Copying is deleted because the destructor frees the plan and both arrays; two copies would
    // free them twice.
    FftwSide(const FftwSide&) = delete;
    FftwSide& operator=(const FftwSide&) = delete;
    ~FftwSide() {
        if (plan_ != nullptr) Fftw<T>::destroy(plan_);
        if (in_ != nullptr) Fftw<T>::release(in_);
        if (out_ != nullptr) Fftw<T>::release(out_);
    }

    // Plans B transforms of N values; false where FFTW has no such transform
    // or cannot plan it. Planning with FFTW_MEASURE overwrites both arrays,
    // so the input is filled afterwards.
    bool plan(fftw_r2r_kind kind, std::uint64_t n, std::uint64_t batch, const T* input) {
        if (kind == FFTW_REDFT00 && n < 2) return false;  // not defined by FFTW
        // n and B must each fit FFTW's int, and so must their product. For n = 1000, B may be at
        // most 2147483.
        if (n == 0 || n > INT_MAX || batch > INT_MAX / n) return false;
        const std::size_t count = static_cast<std::size_t>(n * batch);
        in_ = Fftw<T>::alloc(count);
        out_ = Fftw<T>::alloc(count);
        // On a failed allocation, whatever was allocated is still freed by the destructor.
        if (in_ == nullptr || out_ == nullptr) return false;
        plan_ = Fftw<T>::plan(static_cast<int>(n), static_cast<int>(batch), in_, out_, kind);
        // FFTW_ESTIMATE plans use wisdom gathered by more patient planning:
        // without this, the library's own FFT plans made after this point
        // would depend on which FFTW plans the benchmark made before.
        Fftw<T>::forget_wisdom();
        // forget_wisdom has already run even when planning failed, so a failed plan leaves no
        // wisdom behind either.
        if (plan_ == nullptr) return false;
        std::memcpy(in_, input, count * sizeof(T));
        return true;
    }

    // Same shape as KeltoSide::run, so seconds and loop_calls work with either side.
    void run(std::uint64_t calls) {
        for (std::uint64_t i = 0; i < calls; ++i) Fftw<T>::execute(plan_);
    }

private:
    T* in_ = nullptr;
    T* out_ = nullptr;
    typename Fftw<T>::Plan plan_ = nullptr;
};

// ---------------------------------------------------------------------------
// The library's side.

template <class T>
class KeltoSide {
public:
    // `input` holds B blocks of the executor's input: 2N values per block for
    // the MDCT, N otherwise.
    KeltoSide(ExecutorHandle<T> exec, NamedKind::Family family, std::span<const T> input)
        : exec_(std::move(exec)), family_(family), input_(input) {}

    // Allocates the buffers, makes one call, and chooses C, the number of
    // in-place calls between two refills of the buffer.
    Status prepare() {
        const std::uint64_t n = exec_->length();
        // The MDCT reads 2N values per block, so N = 4 with 24 input values gives 3 blocks. Every
        // other family reads N per block.
        const std::uint64_t blocks = input_.size() / (family_ == NamedKind::Family::Mdct ? 2 * n : n);
        // The IMDCT writes 2N values per block; the other families write N.
        const std::uint64_t out_count = family_ == NamedKind::Family::Imdct ? 2 * n * blocks : n * blocks;
        auto scratch = AlignedBuffer<T>::zeroed(exec_->scratch_length());
        if (!scratch) return std::unexpected(scratch.error());
        scratch_ = std::move(*scratch);
        // In place, work_ is a copy of the input that is transformed repeatedly. Out of place, it
        // only receives the output.
        auto work = AlignedBuffer<T>::zeroed(in_place() ? input_.size() : out_count);
        if (!work) return std::unexpected(work.error());
        work_ = std::move(*work);
        refill();
        // This single untimed call checks that the executor runs. In place, it also gives the
        // first growth measurement.
        if (auto st = call(); !st) return st;
        if (in_place()) {
            // Allow each call four times the growth of the first, and keep C
            // such calls well below the largest finite value.
            const double growth = std::max(2.0, 4.0 * peak(work_.span()) / std::max(peak(input_), 1e-30));
            // The headroom is the log of the largest finite value over 1e6: about 74.9 for float
            // and 695.6 for double.
            const double headroom = std::log(static_cast<double>(std::numeric_limits<T>::max()) / 1e6);
            // For float with a growth of 100, 74.9 / 4.61 gives C = 16. A growth of 2 gives 108,
            // which is clamped to 64.
            chunk_ = static_cast<std::uint64_t>(std::clamp(std::floor(headroom / std::log(growth)), 1.0, 64.0));
            // Undoes the trial call and sets left_ to the new C.
            refill();
        }
        return {};
    }

    // Out of place, call never decrements left_, so after prepare's refill the copy in this loop
    // never runs.
    void run(std::uint64_t calls) {
        for (std::uint64_t i = 0; i < calls; ++i) {
            if (left_ == 0) refill();
            // A failure is recorded rather than stopping the loop, so the loop's length stays as
            // sized. measure checks failed() after all repeats.
            if (!call()) failed_ = true;
        }
    }

    // Checked after a loop, outside the timing: true while the values stayed
    // finite; otherwise C is halved and the loop must run again.
    bool values_bounded() {
        // There is nothing to lower when the side runs out of place or C is already 1, so these
        // count as bounded.
        if (!in_place() || chunk_ == 1) return true;
        for (T v : work_)
            if (!std::isfinite(v)) {
                // For example, 64 becomes 32. Then refill restarts the buffer from the untouched
                // input for the rerun.
                chunk_ = std::max<std::uint64_t>(1, chunk_ / 2);
                refill();
                return false;
            }
        return true;
    }

    bool failed() const { return failed_; }

private:
    // MDCT and IMDCT have no in-place form; only the Plain family runs in place.
    bool in_place() const { return family_ == NamedKind::Family::Plain; }

    Status call() {
        // Out of place, the input is read straight from input_ every call and the output
        // overwrites work_.
        if (!in_place()) return exec_->execute_out_of_place_with_scratch(input_, work_.span(), scratch_.span());
        // Counts down the calls left before run refills the buffer.
        --left_;
        return exec_->execute_with_scratch(work_.span(), scratch_.span());
    }

    void refill() {
        // Only in place is work_ the size of input_; out of place, refill only resets the counter.
        if (in_place()) std::memcpy(work_.data(), input_.data(), input_.size() * sizeof(T));
        left_ = chunk_;
    }

    // The largest magnitude, taken in double so float values compare on the same scale.
    static double peak(std::span<const T> values) {
        double p = 0;
        for (T v : values) p = std::max(p, std::fabs(static_cast<double>(v)));
        return p;
    }

    ExecutorHandle<T> exec_;
    NamedKind::Family family_;
    std::span<const T> input_;
    AlignedBuffer<T> work_;
    AlignedBuffer<T> scratch_;
    // C: the in-place calls allowed between two refills. It starts at 1 until prepare measures the
    // growth.
    std::uint64_t chunk_ = 1;
    // Calls left before the next refill. It reaches 0 only in place.
    std::uint64_t left_ = 0;
    // Sticky: once set, it stays set through all later loops, including the sizing ones.
    bool failed_ = false;
};

// ---------------------------------------------------------------------------
// Timing.

template <class Side>
double seconds(Side& side, std::uint64_t calls) {
    // steady_clock cannot jump with wall-clock changes, so the difference is elapsed time.
    const auto start = std::chrono::steady_clock::now();
    side.run(calls);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(stop - start).count();
}

// Calls per timed loop: enough for at least kMinLoopSeconds.
template <class Side>
std::uint64_t loop_calls(Side& side) {
    // Starts at one call and multiplies by ten until a loop takes at least a tenth of the target,
    // then scales to 1.1 times the target. For example, 1000 calls in 5 ms gives ceil(1000 * 0.02
    // * 1.1 / 0.005) = 4400.
    std::uint64_t calls = 1;
    while (true) {
        const double t = seconds(side, calls);
        if (t >= kMinLoopSeconds) return calls;
        if (t >= kMinLoopSeconds / 10)
            return static_cast<std::uint64_t>(std::ceil(static_cast<double>(calls) * kMinLoopSeconds * 1.1 / t));
        calls *= 10;
    }
}

double median(std::vector<double> v) {
    // v is a copy, so sorting it leaves the caller's times in repeat order.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Row {
    std::string kind;
    const char* dtype;
    std::uint64_t n;
    std::uint64_t batch;
    double kelto_ns;
    // Empty when the kind has no FFTW transform or FFTW could not plan it.
    std::optional<double> fftw_ns;
};

// Values in [-1, 1) from a fixed generator, different for each length.
template <class T>
void fill_input(std::span<T> values, std::uint64_t n) {
    // XOR with n gives each length its own sequence, and the same sequence on every run.
    std::uint64_t state = 0x9E3779B97F4A7C15ull ^ n;
    for (T& v : values) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // state >> 11 keeps the top 53 bits. Scaling by 2^-52 gives [0, 2), and subtracting 1
        // gives [-1, 1).
        v = static_cast<T>(static_cast<double>(state >> 11) * 0x1p-52 - 1.0);
    }
}

// One row, or the error text of the length.
template <class T>
std::expected<Row, std::string> measure(const NamedKind& kind, const char* dtype, std::uint64_t n,
                                        std::uint64_t batch) {
    auto fail = [](const DctError& e) { return std::unexpected(dct_error_message(e)); };
    // The input holds 2N values per block for the MDCT, matching what KeltoSide's constructor
    // expects.
    const std::uint64_t per_block = kind.family == NamedKind::Family::Mdct ? 2 * n : n;
    // Keeps 2*N*B within 64 bits, so neither the input nor an IMDCT output of 2N per block can
    // overflow its count.
    if (n != 0 && batch > UINT64_MAX / 2 / n) return fail(DctError::size_overflow(n, batch));
    auto input = AlignedBuffer<T>::zeroed(per_block * batch);
    if (!input) return fail(input.error());
    fill_input<T>(input->span(), n);

    // The library plans first, FFTW after it: never both planners at once.
    auto plan = plan_named_kind<T>(kind, n, Scaling::None);
    if (!plan) return fail(plan.error());
    KeltoSide<T> ours(std::move(*plan), kind.family, input->span());
    if (auto st = ours.prepare(); !st) return fail(st.error());

    FftwSide<T> theirs;
    const auto r2r = fftw_kind(kind);
    // Without an FFTW kind, or when FFTW cannot plan, the row still prints with an empty FFTW
    // column and no error.
    const bool with_fftw = r2r && theirs.plan(*r2r, n, batch, input->data());

    // The sizing loops also warm up the caches and code before the repeats.
    const std::uint64_t our_calls = loop_calls(ours);
    while (!ours.values_bounded()) ours.run(our_calls);
    // Each side sizes its own loop, and both counts stay fixed over all repeats.
    const std::uint64_t their_calls = with_fftw ? loop_calls(theirs) : 0;

    std::vector<double> our_times, their_times;
    auto time_ours = [&] {
        double t = seconds(ours, our_calls);
        while (!ours.values_bounded()) t = seconds(ours, our_calls);
        our_times.push_back(t);
    };
    auto time_theirs = [&] {
        if (with_fftw) their_times.push_back(seconds(theirs, their_calls));
    };
    // Odd repeats run FFTW first, so drift over the run hits both sides.
    for (int r = 0; r < kRepeats; ++r) {
        // Alternate which side goes first.
        if (r % 2 == 0) {
            time_ours();
            time_theirs();
        } else {
            time_theirs();
            time_ours();
        }
    }
    // This covers failures in the sizing loops as well as the timed ones.
    if (ours.failed()) return std::unexpected(std::string("an execution failed during the timing"));

    const double blocks_per_call = static_cast<double>(batch);
    // Nanoseconds per block: median seconds * 1e9 / (calls * B). For example, 0.021 s over 4400
    // calls with B = 1 gives about 4772.7 ns.
    Row row{kind_name(kind), dtype, n, batch,
            median(our_times) * 1e9 / (static_cast<double>(our_calls) * blocks_per_call), std::nullopt};
    if (with_fftw) row.fftw_ns = median(their_times) * 1e9 / (static_cast<double>(their_calls) * blocks_per_call);
    return row;
}

// The column widths match print_row's. The CSV header matches the fields print_row writes.
void print_header(bool csv) {
    if (csv)
        std::printf("kind,dtype,n,batch,kelto_ns,fftw_ns\n");
    else
        std::printf("%-6s %-5s %9s %6s %12s %12s %11s\n", "kind", "dtype", "n", "batch", "kelto ns", "fftw ns",
                    "fftw/kelto");
    // Flushing after the header and after each row lets output appear as each row is measured,
    // even through a pipe.
    std::fflush(stdout);
}

void print_row(const Row& row, bool csv) {
    if (csv) {
        // The trailing comma leaves fftw_ns empty when there is no FFTW value.
        std::printf("%s,%s,%llu,%llu,%.3f,", row.kind.c_str(), row.dtype, static_cast<unsigned long long>(row.n),
                    static_cast<unsigned long long>(row.batch), row.kelto_ns);
        if (row.fftw_ns) std::printf("%.3f", *row.fftw_ns);
        std::printf("\n");
    } else {
        std::printf("%-6s %-5s %9llu %6llu %12.2f ", row.kind.c_str(), row.dtype,
                    static_cast<unsigned long long>(row.n), static_cast<unsigned long long>(row.batch), row.kelto_ns);
        if (row.fftw_ns)
            std::printf("%12.2f %11.2f\n", *row.fftw_ns, *row.fftw_ns / row.kelto_ns);
        else
            std::printf("%12s %11s\n", "-", "-");
    }
    std::fflush(stdout);
}

struct Job {
    NamedKind kind;
    std::vector<std::uint64_t> lengths;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<NamedKind> kinds;
    std::vector<Dtype> dtypes = {Dtype::F32, Dtype::F64};
    std::optional<std::vector<std::uint64_t>> lengths;
    bool scan = false;
    bool csv = false;
    std::uint64_t batch = 1;

    // --help prints and returns 0 before any other argument is checked. --scan and --csv take no
    // value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(usage_text().c_str(), stdout);
            return 0;
        }
        if (arg == "--scan") {
            scan = true;
            continue;
        }
        if (arg == "--csv") {
            csv = true;
            continue;
        }
        if (arg != "--kinds" && arg != "--dtypes" && arg != "--lengths" && arg != "--batch" && arg != "--isa")
            return usage_error("unknown argument '" + arg + "'");
        // Every option that reaches here takes the next argument as its value.
        if (i + 1 >= argc) return usage_error(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--kinds") {
            // A repeated --kinds replaces the earlier list instead of adding to it; --dtypes works
            // the same way.
            kinds.clear();
            for (const std::string& name : split_commas(value)) {
                auto k = parse_kind_name(name);
                if (!k) return usage_error(k.error());
                kinds.push_back(*k);
            }
        } else if (arg == "--dtypes") {
            dtypes.clear();
            for (const std::string& name : split_commas(value)) {
                auto d = parse_dtype(name);
                if (!d) return usage_error("Unknown dtype '" + name + "'. Use 'f32' or 'f64'.");
                dtypes.push_back(*d);
            }
        } else if (arg == "--isa") {
            if (!apply_isa(value)) return usage_error("--isa takes native or portable, not '" + value + "'");
        } else if (arg == "--lengths") {
            lengths = parse_length_list(value);
            if (!lengths) return usage_error("bad length list '" + value + "'");
        } else {
            auto b = parse_length(value);
            // A batch of zero is refused along with unparsable text.
            if (!b || *b == 0) return usage_error("--batch needs a positive integer, not '" + value + "'");
            batch = *b;
        }
    }
    // Exactly one of --scan and --lengths must be given: both or neither is a usage error.
    if (scan == lengths.has_value()) return usage_error("give either --lengths or --scan");

    if (kinds.empty()) {
        // By default every kind of the scan table is run, in the table's order, with each row's
        // name parsed back into a kind.
        for (const ScanRow& row : kScanRows) kinds.push_back(*parse_kind_name(row.kind));
    }
    std::vector<Job> jobs;
    for (const NamedKind& kind : kinds) {
        Job job{kind, {}};
        if (scan) {
            // Rows are matched on the canonical name, so a kind given as an alias still finds its
            // row. A kind with no row gets no lengths and produces no output.
            for (const ScanRow& row : kScanRows)
                if (std::string_view(kind_name(kind)) == row.kind) job.lengths = *parse_length_list(row.lengths);
        } else {
            job.lengths = *lengths;
        }
        jobs.push_back(std::move(job));
    }

    print_header(csv);
    bool all_ran = true;
    for (const Job& job : jobs) {
        for (Dtype dtype : dtypes) {
            for (std::uint64_t n : job.lengths) {
                // Starts as an error so the variable can be declared before the try; it is always
                // overwritten.
                std::expected<Row, std::string> row = std::unexpected(std::string());
                // Exceptions from a measurement become that length's error, so the remaining rows
                // still run.
                try {
                    row = dtype == Dtype::F32 ? measure<float>(job.kind, "f32", n, batch)
                                              : measure<double>(job.kind, "f64", n, batch);
                } catch (const std::exception& e) {
                    row = std::unexpected(std::string(e.what()));
                }
                if (row) {
                    print_row(*row, csv);
                } else {
                    // Any failed length makes the exit status 1, though later rows keep running.
                    all_ran = false;
                    std::fprintf(stderr, "%s %s %llu: error: %s\n", kind_name(job.kind), dtype_name(dtype),
                                 static_cast<unsigned long long>(n), row.error().c_str());
                }
            }
        }
    }
    return all_ran ? 0 : 1;
}
