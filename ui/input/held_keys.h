// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class QObject;

namespace ui::detail {

// One press and release of a key acts once at most, however its repeats come: a press of a key
// already down is a repeat (as with detectable auto-repeat, x11.h), and so is every event the
// toolkit marks as one. Keys are told apart by the window system's code for them.
class HeldKeys {
public:
    // A key event reaches a window: whether it is a repeat of a key held down, never to act.
    bool repeated(bool press, std::uint32_t key, bool marked) {
        if (marked) {
            return true;
        }
        const std::uint32_t* const end = down_.data() + count_;
        std::uint32_t* found = down_.data();
        while (found != end && *found != key) {
            ++found;
        }
        if (press) {
            if (found != end) {
                return true;
            }
            if (count_ < down_.size()) {
                down_[count_++] = key;
            }
            return false;
        }
        if (found != end) {
            *found = down_[--count_];
        }
        return false;
    }

    // The keyboard went to another window, of the program's or not: a key let go meanwhile went
    // up where this record could not see it. Keeps only the keys `stillDown` says are down.
    template <class StillDown> void forgetReleased(const StillDown& stillDown) {
        std::size_t kept = 0;
        for (std::size_t at = 0; at < count_; ++at) {
            if (stillDown(down_[at])) {
                down_[kept++] = down_[at];
            }
        }
        count_ = kept;
    }

private:
    std::array<std::uint32_t, 16> down_{};
    std::size_t count_ = 0;
};

// The Qt side: an application-wide filter that throws repeated key events away before any other
// filter of the program sees them. Owned by `application`.
void installHeldKeysFilter(QObject* application, HeldKeys& keys);

} // namespace ui::detail
