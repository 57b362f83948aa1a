// kelto_plan: prints the executor tree the planner builds for each length on
// this processor, e.g.
//   kelto_plan --kind dct2 --dtype f64 20 27 1000
#include <cstdio>
#include <exception>
#include <string>
#include <optional>
#include <vector>

#include "error.h"
#include "kind_names.h"
#include "planner.h"
#include "tool_args.h"

namespace {

using namespace kelto;
using namespace kelto::tools;

constexpr const char* kUsage =
    "usage: kelto_plan --kind KIND [--dtype f32|f64] [--scaling none|scale|ortho]\n"
    "                  [--isa native|portable] LENGTH...\n"
    "\n"
    "Prints, for each LENGTH, the executor the planner builds on this processor:\n"
    "    KIND DTYPE LENGTH: DESCRIPTION\n"
    "DESCRIPTION names the executor and, for decompositions, their length and inner\n"
    "executors, nested. KIND is printed by its canonical name (dct1 ... dct8,\n"
    "dst1 ... dst8, mdct, imdct) whatever alias was given, DTYPE as f32 or f64.\n"
    "\n"
    "  --kind KIND      any kind name the Python module accepts, case-insensitive:\n"
    "                   dct1 ... dct8, dst1 ... dst8, type2 (= dct2), type4 (= dct4),\n"
    "                   mdct, imdct (LENGTH is then the number of coefficients)\n"
    "  --dtype DTYPE    f32, float32, f64 or float64 (default f64)\n"
    "  --scaling S      none (default), scale or ortho; ignored for mdct and imdct\n"
    "%s"
    "\n"
    "A length the planner refuses prints \"KIND DTYPE LENGTH: error: MESSAGE\" on\n"
    "standard error with the library's message; the other lengths are still\n"
    "printed and the exit status is then 1. Bad arguments exit with status 2.\n";

// Every bad argument ends here: the message goes to standard error and main returns the 2, so call
// sites read "return usage_error(...)".
int usage_error(const std::string& message) {
    std::fprintf(stderr, "kelto_plan: %s (--help for usage)\n", message.c_str());
    return 2;
}

// Plans one length with element type T and prints "PREFIX DESCRIPTION" on standard output. If the
// planner returns an error or throws, it writes "PREFIX error: MESSAGE" to standard error and
// returns false instead, so main can go on with the remaining lengths.
template <class T>
bool print_plan(const NamedKind& kind, const char* dtype, std::uint64_t n, Scaling scaling) {
    // The prefix uses the canonical name from kind_name, not the alias typed: "--kind type2" with
    // length 20 prints "dct2 f64 20: ".
    const std::string prefix = std::string(kind_name(kind)) + " " + dtype + " " + std::to_string(n) + ": ";
    std::string failure;
    try {
        auto plan = plan_named_kind<T>(kind, n, scaling);
        if (plan) {
            std::printf("%s%s\n", prefix.c_str(), (*plan)->describe().c_str());
            return true;
        }
        failure = dct_error_message(plan.error());
    } catch (const std::exception& e) {
        // An internal stop or an allocation failure of this length only.
        failure = e.what();
    }
    // Flushing first keeps the plan lines already printed ahead of this error when both streams go
    // to the same terminal or file.
    std::fflush(stdout);
    std::fprintf(stderr, "%serror: %s\n", prefix.c_str(), failure.c_str());
    return false;
}

}  // namespace

// Options and lengths may be interleaved in any order. A repeated --kind, --dtype or --scaling
// replaces the earlier value.
int main(int argc, char** argv) {
    std::optional<NamedKind> kind;
    Dtype dtype = Dtype::F64;
    Scaling scaling = Scaling::None;
    std::vector<std::uint64_t> lengths;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::printf(kUsage, kIsaUsage);
            return 0;
        }
        if (arg == "--kind" || arg == "--dtype" || arg == "--scaling" || arg == "--isa") {
            if (i + 1 >= argc) return usage_error(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--kind") {
                auto k = parse_kind_name(value);
                if (!k) return usage_error(k.error());
                kind = *k;
            } else if (arg == "--dtype") {
                auto d = parse_dtype(value);
                if (!d) return usage_error("Unknown dtype '" + value + "'. Use 'f32' or 'f64'.");
                dtype = *d;
            } else if (arg == "--isa") {
                // --isa takes effect while parsing, so it applies to every plan made below.
                // "native" changes nothing, so a later "--isa native" does not undo an earlier
                // "portable".
                if (!apply_isa(value)) return usage_error("--isa takes native or portable, not '" + value + "'");
            } else {
                auto s = parse_scaling(value);
                if (!s) return usage_error("Unknown scaling '" + ascii_lower(value) + "'. Use 'none', 'scale', or 'ortho'.");
                scaling = *s;
            }
            continue;
        }
        // Any other argument must be a plain decimal length, so "-5", "1e3" or an unknown "--foo"
        // is reported as not a length and exits with status 2.
        auto n = parse_length(arg);
        if (!n) return usage_error("not a length: '" + arg + "'");
        lengths.push_back(*n);
    }
    if (!kind) return usage_error("--kind is required");
    if (lengths.empty()) return usage_error("no LENGTH given");

    bool all_planned = true;
    for (std::uint64_t n : lengths) {
        // Only the short dtype name is printed, so "--dtype float32" shows as f32.
        const bool ok = dtype == Dtype::F32 ? print_plan<float>(*kind, "f32", n, scaling)
                                            : print_plan<double>(*kind, "f64", n, scaling);
        // A failed length does not stop the loop; it only turns the final exit status into 1.
        all_planned = all_planned && ok;
    }
    std::fflush(stdout);
    return all_planned ? 0 : 1;
}
