// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace ui::detail {

// How often a control tells screen readers that its text changed: at most once an interval. A
// change comes at once when none was told for an interval, else when the interval is up; the
// text told then is the latest, so the last text is always told. Times are monotonic nanoseconds.
class NewsPacer {
public:
    static constexpr std::int64_t kInterval =
        std::chrono::nanoseconds(std::chrono::milliseconds(500)).count();

    // How long from `now` until a change may be told: 0 for at once.
    std::int64_t waitAt(std::int64_t now) const {
        if (!toldAt_ || now - *toldAt_ >= kInterval) {
            return 0;
        }
        return *toldAt_ + kInterval - now;
    }

    // A change was told at `now`.
    void told(std::int64_t now) { toldAt_ = now; }

private:
    std::optional<std::int64_t> toldAt_;
};

} // namespace ui::detail
