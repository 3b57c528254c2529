#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ember::fuzz {

// The parsers of outside input, each as one function that takes any bytes. The libFuzzer
// targets in fuzz/ call them, and the ordinary test binary replays every input they ever
// crashed on (tests/fuzz-crashes/<target>/) through the very same functions.
struct Target {
    const char* name;
    void (*run)(const std::uint8_t* data, std::size_t size);
};

const std::vector<Target>& Targets();
// Null for a name no target has.
const Target* FindTarget(const std::string& name);

}  // namespace ember::fuzz
