// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace run {

// A count written in decimal, optionally followed by a fixed suffix, in a buffer of its own:
// writing it allocates nothing and consults no locale. Writing the value the buffer already holds
// costs one comparison, and a count that grew by one is written by adding one to its digits.
class DecimalText {
public:
    std::string_view write(std::int64_t value) {
        if (value != value_) [[unlikely]] {
            if (value_ >= 0 && value > value_ && value - value_ == 1) {
                addOne();
            } else {
                const auto end =
                    std::to_chars(buffer_.data(), buffer_.data() + kDigitsRoom, value).ptr;
                digitCount_ = static_cast<std::size_t>(end - buffer_.data());
            }
            value_ = value;
        }
        return {buffer_.data(), digitCount_};
    }

    // The count one more than the one written last, which is not negative: one more is added
    // to its digits.
    std::string_view writeNext() {
        ++value_;
        return {buffer_.data(), addOne()};
    }

    // A fixed suffix, checked where it is written: one longer than its room does not compile,
    // so that a text is never cut.
    class Suffix {
    public:
        // cppcheck-suppress noExplicitConstructor ; converts on purpose
        consteval Suffix(std::string_view text) : text_(text) {
            if (text.size() > kSuffixRoom) {
                throw "the suffix is longer than the room for it";
            }
        }
        std::string_view text() const { return text_; }

    private:
        std::string_view text_;
    };

    // cppcheck-suppress passedByValue ; one string_view, passed in two registers
    std::string_view write(std::int64_t value, Suffix suffix) {
        const std::string_view digits = write(value);
        std::memcpy(buffer_.data() + digits.size(), suffix.text().data(), suffix.text().size());
        return {buffer_.data(), digits.size() + suffix.text().size()};
    }

private:
    // The last digit goes up by one; each 9 passed on the way becomes 0, and a count of nines
    // gains a leading 1. Yields the number of digits.
    std::size_t addOne() {
        const std::size_t count = digitCount_;
        if (char& last = buffer_[count - 1]; last != '9') [[likely]] { // nine times in ten
            ++last;
            return count;
        }
        std::size_t at = count;
        while (at > 0 && buffer_[at - 1] == '9') {
            buffer_[--at] = '0';
        }
        if (at > 0) {
            ++buffer_[at - 1];
            return count;
        }
        std::memmove(buffer_.data() + 1, buffer_.data(), count);
        buffer_[0] = '1';
        return ++digitCount_;
    }

    static constexpr std::size_t kDigitsRoom = 20; // "-9223372036854775808"
    static constexpr std::size_t kSuffixRoom = 44;
    // The digits stay at the front, whatever suffix follows them.
    std::array<char, kDigitsRoom + kSuffixRoom> buffer_{'0'};
    std::int64_t value_ = 0;
    std::size_t digitCount_ = 1;
};

} // namespace run
