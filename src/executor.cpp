#include "executor.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kelto {

namespace {

// Removes every occurrence of `what` from `s`.
void erase_all(std::string& s, const std::string& what) {
    for (auto pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos)) s.erase(pos, what.size());
}

}  // namespace

std::string executor_type_name(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    erase_all(name, "(anonymous namespace)::");
    erase_all(name, "kelto::");
    // The sample type is in every executor's type; other template arguments
    // (a radix, a length) are part of the algorithm's name.
    const auto open = name.find('<');
    if (open == std::string::npos) return name;
    std::string base = name.substr(0, open);
    std::string args = name.substr(open + 1, name.rfind('>') - open - 1);
    std::string kept;
    std::size_t start = 0;
    while (start <= args.size()) {
        auto comma = args.find(',', start);
        if (comma == std::string::npos) comma = args.size();
        std::string arg = args.substr(start, comma - start);
        while (!arg.empty() && arg.front() == ' ') arg.erase(0, 1);
        // Integer arguments print with their suffix ("7ul"): keep the digits.
        const auto digits = arg.find_first_not_of("0123456789");
        if (digits != 0 && digits != std::string::npos && arg.find_first_not_of("ul", digits) == std::string::npos)
            arg.erase(digits);
        if (arg != "float" && arg != "double" && !arg.empty()) kept += (kept.empty() ? "" : ", ") + arg;
        start = comma + 1;
    }
    return kept.empty() ? base : base + "<" + kept + ">";
}

}  // namespace kelto
