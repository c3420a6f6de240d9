// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

namespace ui::detail {

// The program's one hook on the toolkit's messages, from before the toolkit connects to the
// display until the application object goes. While the toolkit connects, the platform's messages
// are held back: when no display opens, they become the one line the program ends with. Once
// connected, a message that follows a broken connection to the display (the toolkit warns, then
// ends the program) gives way to the program's own line, with status 1.
class MessageHook {
public:
    // The error that broke the connection to the display (nonzero), or 0 while it holds.
    using BrokenConnection = int (*)();

    MessageHook();
    ~MessageHook();
    MessageHook(const MessageHook&) = delete;
    MessageHook& operator=(const MessageHook&) = delete;

    // Connected: the messages about the platforms tried first are dropped, and from now on
    // `broken` is asked at each message; null where a broken connection needs no word of ours.
    void connected(BrokenConnection broken);
};

} // namespace ui::detail
