// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>

namespace ui::detail {

// Whether an input stamp (milliseconds of the platform's input clock, which wraps at 32 bits)
// lies no later than `moment`.
constexpr bool stampedNoLaterThan(std::uint32_t stamp, std::uint32_t moment) {
    return static_cast<std::int32_t>(stamp - moment) <= 0;
}

// Input made while a handler kept the event thread busy never acts, however late the window
// system delivers it. The window system stamps each input event with the moment it was made;
// when a busy handler returns, the drain reads the same clock, and from then on an event
// stamped no later than that moment is stale, until the first newer one arrives. Events
// without a stamp (0: made up inside the program) that were queued meanwhile are drained at
// once; later ones are taken as they come.
//
// The clock is the X server's time on X11 (read with one round trip), the monotonic clock in
// milliseconds on Wayland (the compositors stamp input with it; a reading far from the input
// seen is not trusted), and elsewhere the newest stamp seen.
class InputDrain {
public:
    // A busy handler returns, input still held: stale input is thrown away from now on.
    void handlerReturned();
    // An input event passes the gate: whether it was made before the last busy handler returned.
    bool stale(std::uint64_t stamp);
    // An input event held back while a handler is busy.
    void held(std::uint64_t stamp) { see(stamp); }

private:
    void see(std::uint64_t stamp);
    std::uint32_t inputClockNow() const;

    std::optional<std::uint32_t> returnedAt_;
    std::optional<std::uint32_t> newestSeen_;
};

inline InputDrain inputDrain;

} // namespace ui::detail
