// One libFuzzer target; EMBER_FUZZ_TARGET names which of FuzzTargets.h it runs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"
#include "platform/log/Log.h"

// Bad input is what the fuzzer feeds: its error lines stay off the console.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ember::Log::SetConsoleMuted(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ember::fuzz::Target* target = [] {
        const ember::fuzz::Target* t = ember::fuzz::FindTarget(EMBER_FUZZ_TARGET);
        if (!t) {
            std::fprintf(stderr, "no fuzz target named %s\n", EMBER_FUZZ_TARGET);
            std::abort();
        }
        return t;
    }();
    target->run(data, size);
    return 0;
}
