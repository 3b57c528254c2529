/*
 * Times one FromEuler conversion per iteration, with angles that grow so inputs differ.
 */
#include <benchmark/benchmark.h>

#include "platform/math/Math.h"

static void BM_FromEuler(benchmark::State& state) {
    float a = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ember::math::FromEuler({a, a * 2, a * 3}));
        a += 0.1f;
    }
}
BENCHMARK(BM_FromEuler);
