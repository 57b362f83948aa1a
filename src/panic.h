// Internal stops: consistency checks between the library's own objects that a
// valid plan never fails. They throw `Panic`, which the Python module surfaces
// as an exception outside the `Exception` hierarchy.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kelto {

class Panic : public std::runtime_error {
public:
    explicit Panic(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] void panic(const std::string& message);

// Equality assertion: stops with the message and both values.
void assert_eq(std::uint64_t left, std::uint64_t right, const char* message);

}  // namespace kelto
