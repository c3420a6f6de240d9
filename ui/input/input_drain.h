// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QObject;

namespace ui::detail {
class HandlerGate;
}

namespace ui::detail {

// Whether an input stamp (milliseconds of the platform's input clock, which wraps at 32 bits)
// lies no later than `moment`.
constexpr bool stampedNoLaterThan(std::uint32_t stamp, std::uint32_t moment) {
    return static_cast<std::int32_t>(stamp - moment) <= 0;
}

// The clock the window system stamps input with.
enum class InputClock {
    ServerTime, // X11: the X server's time
    Monotonic,  // Wayland: the monotonic clock in ms; a reading far from the input seen is not it
    None,       // elsewhere: the newest stamp seen stands in for it
};

// Input made while a handler kept the event thread busy never acts, however late the window
// system delivers it. When a busy handler returns, the drain reads the input clock; from then
// on an event stamped no later than that moment is stale, until the first newer one arrives.
// Events without a stamp (0: made up inside the program) are judged only while held.
class InputDrain {
public:
    // A Monotonic reading further than this from the newest input seen is not trusted: no busy
    // handler outlasts it (a pass that misses its stop second runs about seventy seconds).
    static constexpr std::int32_t kLongestTrustedGapMs = 120'000;

    // `readClock` reads `clock` now, in milliseconds; unused for InputClock::None.
    InputDrain(InputClock clock, std::function<std::uint32_t()> readClock)
        : clock_(clock), readClock_(std::move(readClock)) {}

    // A busy handler returns, input still held: stale input is thrown away from now on.
    void handlerReturned();
    // An input event passes while no handler is busy: whether it was made before the last busy
    // handler returned.
    bool stale(std::uint64_t stamp);
    // An input event held back while a handler is busy.
    void held(std::uint64_t stamp) { see(stamp); }

private:
    void see(std::uint64_t stamp);
    std::uint32_t inputClockNow() const;

    InputClock clock_;
    std::function<std::uint32_t()> readClock_;
    std::optional<std::uint32_t> returnedAt_;
    std::optional<std::uint32_t> newestSeen_;
};

// The drain's Qt side: an application-wide filter that holds user input back while `gate` has
// a handler busy and throws away what `drain` finds stale afterwards. Owned by `application`.
void installInputFilter(QObject* application, const HandlerGate& gate, InputDrain& drain);

} // namespace ui::detail
