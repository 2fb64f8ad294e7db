#pragma once
// Per-call timing for the benchmarks: every call of the body is timed, and
// its median and 99th percentile (microseconds) go into the counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace benchtiming {

// Times each call of `body(i)` (i counts the calls from 0), or of `body()`.
template <class F>
void timed(benchmark::State &state, F body)
{
    std::vector<double> us;
    us.reserve(1 << 16);
    size_t i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if constexpr (std::is_invocable_v<F, size_t>)
            body(i++);
        else
            body();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

} // namespace benchtiming
