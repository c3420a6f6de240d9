// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <vector>

namespace bench {

// The least, the median and the most of a few figures.
struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;

    // How far apart the extremes are, as a fraction of the least.
    double width() const { return min > 0 ? max / min - 1 : 0; }
};

inline Spread spreadOf(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

} // namespace bench
