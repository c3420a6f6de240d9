// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractNativeEventFilter>

#include <array>
#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace ui::detail {

// The toolkit's own connection to the X server; null on other platforms.
xcb_connection_t* toolkitConnection();

// On X11: keeps the window out of the task bar and the pager (call before it is mapped).
// Elsewhere the platform decides for itself.
void skipTaskbarAndPager(QWidget* window);

// On X11: asks the X server to send a held key's repeats as presses alone (XKB's detectable
// auto-repeat), with no release between them. The toolkit tells a repeat's release from a real
// one by the press queued behind it, which a busy machine has not read yet: each repeat would
// then be a press and release of its own. Yields whether the server agreed.
bool askForDetectableAutoRepeat();

// The keys down at this moment, by the window system's codes for them.
class KeysDown {
public:
    bool contains(std::uint32_t key) const {
        return key < 8 * bits.size() && ((bits[key / 8] >> (key % 8)) & 1) != 0;
    }

    std::array<std::uint8_t, 32> bits{}; // a bit a key code, as X's keymap lays them out
};

// On X11: the keys the X server has down now, wherever their presses went. Elsewhere none: the
// platform tells of the keys down only to the window that gets the keyboard.
KeysDown keysDownNow();

// On X11: when the connection to the X server breaks, the toolkit says so in a warning of its
// own and ends the program; the program's own line is written instead, with status 1.
void reportBrokenDisplay();

// On X11: the window's legacy title (WM_NAME) in UTF-8, as tools that read only it expect in any
// locale: the toolkit writes it in the locale's encoding, Latin-1 under the C locale. Call once
// the window is created, after the toolkit has written its own.
void writeLegacyTitle(QWidget* window);

// The X server's time, the clock it stamps input with, read by one round trip on a connection
// of its own to the display the toolkit opened (named by -display or by DISPLAY): on the
// toolkit's, the toolkit's reader thread would take the answer.
class X11ServerClock {
public:
    X11ServerClock() = default;
    ~X11ServerClock();
    X11ServerClock(const X11ServerClock&) = delete;
    X11ServerClock& operator=(const X11ServerClock&) = delete;

    std::uint32_t now();

private:
    void connect();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
};

// On X11: a press on a window that a modal window blocks asks the window manager to activate
// the modal window, minimised or not. The toolkit hands the focus on to the modal window only
// while it is on the screen, and a minimised one without a task bar has no way back.
class X11ModalRecall final : public QAbstractNativeEventFilter {
public:
    // Watches the toolkit's X events from now on, until destroyed.
    X11ModalRecall();
    ~X11ModalRecall() override;
    X11ModalRecall(const X11ModalRecall&) = delete;
    X11ModalRecall& operator=(const X11ModalRecall&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void recall(std::uint32_t pressedWindow, std::uint32_t time);

    xcb_connection_t* connection_ = nullptr;
    std::uint8_t inputExtension_ = 0; // XInput's major opcode: the toolkit's presses come by it
    std::uint32_t activeWindowAtom_ = 0;
    std::uint32_t root_ = 0;
};

} // namespace ui::detail
