// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace ui::detail {

template <typename Word> inline Word wordAt(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether two texts are the same, compared in place a word at a time: a label's text is a few
// bytes, fewer than a call into the C library's comparison would cost.
inline bool sameText(std::string_view a, std::string_view b) {
    const std::size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    if (size >= 8) {
        // Whole words; the last one may overlap the one before it.
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            if (wordAt<std::uint64_t>(x + at) != wordAt<std::uint64_t>(y + at)) {
                return false;
            }
        }
        return wordAt<std::uint64_t>(x + size - 8) == wordAt<std::uint64_t>(y + size - 8);
    }
    if (size >= 4) {
        return wordAt<std::uint32_t>(x) == wordAt<std::uint32_t>(y) &&
               wordAt<std::uint32_t>(x + size - 4) == wordAt<std::uint32_t>(y + size - 4);
    }
    for (std::size_t at = 0; at < size; ++at) {
        if (x[at] != y[at]) {
            return false;
        }
    }
    return true;
}

} // namespace ui::detail
