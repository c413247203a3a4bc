#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace velmora::bench {

// The wall time of one call, in milliseconds.
template <class F> double elapsedMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// One line per measurement: the median of the samples against its target, and the worst.
inline void reportSamples(const char* name, std::vector<double> samples, double target) {
    std::sort(samples.begin(), samples.end());
    const double median = samples.empty() ? 0 : samples[samples.size() / 2];
    const double worst = samples.empty() ? 0 : samples.back();
    std::printf("%s: %.2f ms (target %.0f, median of %zu, worst %.2f)\n", name, median, target,
                samples.size(), worst);
    std::fflush(stdout);
}

} // namespace velmora::bench
