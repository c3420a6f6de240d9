// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace ui::detail {

// A label's text in a room of its own: setting it is a copy of a few bytes, with no allocation
// and no call into the C library (which a copy of any length becomes).
class TextRoom {
public:
    // Bytes of UTF-8.
    static constexpr std::size_t kBytes = 64;

    // Copies `text` in; false, changing nothing, when it is longer than the room.
    bool assign(std::string_view text) {
        const std::size_t size = text.size();
        // Four to fifteen bytes first: a count from 1000 on, as a pass shows it while it runs.
        if (size - 4 < 12) [[likely]] {
            if (size >= 8) {
                moveInTwo<8>(text);
            } else {
                moveInTwo<4>(text);
            }
        } else if (size < 4) { // cppcheck-suppress knownConditionTrueFalse ; size - 4 wraps
            for (std::size_t at = 0; at < size; ++at) {
                bytes_[at] = text[at];
            }
        } else if (size > kBytes) {
            return false;
        } else if (size >= 32) {
            moveInTwo<32>(text);
        } else {
            moveInTwo<16>(text);
        }
        length_ = size;
        return true;
    }

    std::string_view view() const { return {bytes_.data(), length_}; }

private:
    // A text of N to 2N bytes in two overlapping moves of one fixed size: its first N bytes and
    // its last N, read before either is written.
    template <std::size_t N> void moveInTwo(std::string_view text) {
        std::array<char, N> head;
        std::array<char, N> tail;
        std::memcpy(head.data(), text.data(), N);
        std::memcpy(tail.data(), text.data() + text.size() - N, N);
        std::memcpy(bytes_.data(), head.data(), N);
        std::memcpy(bytes_.data() + text.size() - N, tail.data(), N);
    }

    std::array<char, kBytes> bytes_{};
    std::size_t length_ = 0;
};

} // namespace ui::detail
