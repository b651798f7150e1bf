#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tactivo::test {

// Sign changes between neighbouring non-zero samples of one channel of an interleaved signal.
template <class T>
std::int32_t ZeroCrossings(const std::vector<T>& samples, int channels = 1, int channel = 0) {
    std::int32_t crossings = 0;
    int lastSign = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += channels) {
        const int sign = samples[i] > 0 ? 1 : (samples[i] < 0 ? -1 : 0);
        if (sign == 0) continue;
        if (lastSign != 0 && sign != lastSign) ++crossings;
        lastSign = sign;
    }
    return crossings;
}

// The Pearson correlation of two signals over the length of the shorter one; 0 when either is
// constant there.
template <class A, class B>
double Correlation(const std::vector<A>& a, const std::vector<B>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n == 0) return 0;
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < n; ++i) {
        meanA += static_cast<double>(a[i]);
        meanB += static_cast<double>(b[i]);
    }
    meanA /= static_cast<double>(n);
    meanB /= static_cast<double>(n);
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(a[i]) - meanA;
        const double y = static_cast<double>(b[i]) - meanB;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    if (aa == 0 || bb == 0) return 0;
    return ab / std::sqrt(aa * bb);
}

}  // namespace tactivo::test
