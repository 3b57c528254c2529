#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/PersistentStore.h"

namespace {

// A folder under the system's temp folder (on this machine's disk), removed afterwards.
class BenchDir {
  public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "emberwood-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// One committed set on a file store: what the game pays each time the money count changes.
// Besides Google Benchmark's mean per repetition, each set is timed alone and the median and
// the 99th percentile of those single sets are reported (budget: median under 200 us).
void BM_StoreCommittedSet(benchmark::State& state) {
    BenchDir dir;
    ember::PersistentStore store(dir.File("save.sqlite3"));
    if (!store.IsFile()) {
        state.SkipWithError("could not create a file store");
        return;
    }
    for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), i);  // a game's worth of keys

    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int money = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        store.SetInt("moneyCount", ++money);
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_StoreCommittedSet)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// A read, for comparison: the game reads each key once at start.
void BM_StoreGet(benchmark::State& state) {
    BenchDir dir;
    ember::PersistentStore store(dir.File("save.sqlite3"));
    store.SetInt("moneyCount", 5);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("moneyCount", 0));
}
BENCHMARK(BM_StoreGet)->Unit(benchmark::kMicrosecond);

}  // namespace
