// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The windowing layer: windows built from layouts, their controls, and the event loop.
// It is the only part of the program that talks to Qt Widgets; everything else speaks
// through the types declared here.
//
// Program handlers (a click, a mouse press, a key, a menu pick) run one at a time on the event
// thread: while one runs, the layer refuses every other, whichever way it comes (input, a
// screen reader's action, a queued call, a timer). While a handler keeps the event thread
// busy, the layer keeps its windows alive underneath it: about sixty times a second it puts
// their current state on the screen and lets the window system's own traffic through, while
// user input is held back and thrown away. Input made while the handler was busy never acts,
// however late it arrives. Only while a handler waits on a popup menu or a modal window does
// input flow, to that menu or window, and only that menu's or window's handlers may run.
// Closing the last window while a handler runs ends the program at once.
//
// The operations a busy handler repeats (a label's text, a window's background picture)
// are plain stores into the control that note what changed. Nothing is shaped, allocated or
// painted until a frame is due. Those inline pieces live beside this header: frame_pacer.h
// (the frame pacer), handler_gate.h (one handler at a time) and dirty_area.h (the changed
// area); the Qt side is in the .cpp files and widgets_p.h.

#include "ui/dirty_area.h"
#include "ui/frame_pacer.h"
#include "ui/geometry.h"
#include "ui/handler_gate.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QPixmap;
class QWidget;
class QPushButton;

namespace ui {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

enum class Border { None, FixedSingle };
enum class Placement { CenterScreen, CenterOwner };
enum class Alignment { Left, Center, Right };

// A font face by name at a size in points, regular weight. An empty family is the toolkit's
// default font.
struct Font {
    std::string_view family;
    double pointSize = 0;
};

struct WindowLayout {
    std::string_view name;
    std::string_view title;
    Border border = Border::None;
    bool taskbarEntry = true;
    Placement placement = Placement::CenterScreen;
    Size clientSize;
    std::string_view background; // picture resource, drawn at its own size from the top-left
    std::string_view icon;       // picture resource; empty for none of its own
};

struct ButtonLayout {
    std::string_view name;
    Rect geometry;
    std::string_view caption;
    Font font;
};

struct LabelLayout {
    std::string_view name;
    Rect geometry;
    std::string_view text;
    Font font;
    Alignment alignment = Alignment::Left;
    bool transparent = false; // the window's picture shows around the text
    Color background;         // used when not transparent
    bool wordWrap = false;
};

// A holder only carries its picture for the window to show: placed outside the client area,
// it never shows itself, to the eye or to a screen reader.
struct PictureHolderLayout {
    std::string_view name;
    Rect geometry;
    std::string_view picture; // picture resource
};

// A menu that opens only as a popup, and its items.
struct MenuLayout {
    std::string_view name;
    std::string_view title; // never shown: the menu has no entry in a menu bar
};

struct MenuItemLayout {
    std::string_view name;
    std::string_view text;
};

// The mouse-down notification's button codes and shift state.
namespace mouse {
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

inline constexpr int kShiftKey = 1;
inline constexpr int kCtrlKey = 2;
inline constexpr int kAltKey = 4;
} // namespace mouse

// Window titles are shown as the layouts give them: the application sets no display name, which
// the toolkit would add to every title.
struct ApplicationIdentity {
    std::string_view name;
    std::string_view version;
    std::string_view desktopFileName = {}; // the desktop entry's id; empty: the name
};

// A failed window operation ends the program: one line on standard error naming the
// operation, and exit status 1. A display that cannot be opened is reported so, with the
// toolkit's own reason.
[[noreturn]] void fail(std::string_view operation, std::string_view detail);

// Ends the program at once with exit status 0: every window goes with it and none is told.
[[noreturn]] void endProgram();

class Window;
class Label;

namespace detail {
struct WindowWidgets;

} // namespace detail

// The event loop and the program-wide settings: identity, fonts, input during handlers.
class Application {
public:
    Application(int& argc, char** argv, const ApplicationIdentity& identity);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until the program ends; yields the exit status.
    int run();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// A picture holder: carries a picture for the window to show; it never shows itself.
class PictureHolder {
public:
    PictureHolder(Window& owner, const PictureHolderLayout& layout);
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

    const QPixmap* picture() const { return picture_; }

private:
    const QPixmap* picture_;
};

class Window {
public:
    explicit Window(const WindowLayout& layout);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void show();

    // Shows the window and returns only when it closes; meanwhile the program's other windows
    // take no input, and Escape closes it as it closes a dialog. The caller owns the window and
    // discards it afterwards: showing it again means building it anew.
    void showModal();

    // Takes the window off the screen; a modal show of it returns. Closing the program's last
    // window on the screen while a handler runs ends the program at once, with status 0.
    void close();

    // A mouse press on the window's own surface, run as a program handler: the button code
    // (mouse::kLeftButton, kRightButton or kMiddleButton), the shift state (mouse::kShiftKey,
    // kCtrlKey, kAltKey combined) and the position in the client area. Presses on a button
    // belong to the button, even those it ignores; a label lets them through to the surface.
    // A borderless window also moves with a left-button drag on its surface.
    void onMouseDown(std::function<void(int button, int shift, int x, int y)> handler);

    // The keyboard's request for the window's popup menu: the Menu key or Shift+F10, run as a
    // program handler.
    void onMenuKey(std::function<void()> handler);

    // The holder's picture becomes the background, drawn at its own size from the top-left.
    void setBackgroundPicture(const PictureHolder& holder) {
        if (holder.picture() != background_) [[unlikely]] { // three steps in eleven in a pass
            background_ = holder.picture();
            // What it covers is added to the changed area when the window is next painted.
            backgroundChanged_ = true;
            repaintUnlessBusy();
        }
        detail::framePacer.tick();
    }

private:
    friend class Label;
    friend class PictureHolder;
    friend class detail::FramePacer;
    friend class detail::HandlerGate;
    friend struct detail::WindowWidgets;

    // A change outside a busy handler goes on the screen through the event loop; a busy
    // handler's changes wait for the frame pacer.
    void repaintUnlessBusy() {
        if (!detail::handlerGate.busy()) [[unlikely]] {
            scheduleRepaint();
        }
    }
    void scheduleRepaint();
    bool repaintNow(); // whether anything was painted
    // What changed since the window last took its changes: the areas to paint.
    detail::DirtyArea takeChangedArea();

    WindowLayout layout_;
    std::function<void(int, int, int, int)> mouseDownHandler_;
    std::function<void()> menuKeyHandler_;
    const QPixmap* background_ = nullptr;
    bool backgroundChanged_ = false;
    // What the window's background and its holders' pictures cover: only that changes with the
    // background, not the controls below the pictures (START).
    Rect picturesArea_;
    std::vector<Label*> labels_;
    std::unique_ptr<detail::WindowWidgets> widgets_;
};

// A text label drawn by its window over the window's picture. Its text is held in a room of
// its own: setting it is a copy of a few bytes and a mark, and the window shapes and paints it
// when it next puts itself on the screen. A text longer than the room is a failed operation.
class Label {
public:
    static constexpr std::size_t kTextRoom = 64; // bytes of UTF-8

    Label(Window& owner, const LabelLayout& layout);
    ~Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    void setText(std::string_view text) {
        if (text.size() > kTextRoom) [[unlikely]] {
            failTooLong(text);
        }
        if (!text.empty()) { // an empty view may have no bytes at all to copy from
            std::memmove(text_.data(), text.data(), text.size());
        }
        length_ = text.size();
        changed_ = true;
        owner_->repaintUnlessBusy();
        detail::framePacer.tick();
    }

    std::string_view text() const { return {text_.data(), length_}; }

private:
    friend class Window;

    [[noreturn]] static void failTooLong(std::string_view text);

    Window* owner_;
    Rect geometry_;
    std::array<char, kTextRoom> text_{};
    std::size_t length_ = 0;
    bool changed_ = false; // since the window last took its changes
    QWidget* widget_;
};

class Button {
public:
    Button(Window& owner, const ButtonLayout& layout);
    ~Button();
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    void setCaption(std::string_view caption);
    std::string_view caption() const { return caption_; }

    // The handler runs as a program handler of the button's window.
    void onClick(std::function<void()> handler);

private:
    const Window* owner_;
    std::string caption_;
    std::function<void()> clickHandler_;
    QPushButton* widget_;
};

class MenuItem;

// A menu of a window that is never shown as a menu bar: it opens only as a popup.
class Menu {
public:
    Menu(Window& owner, const MenuLayout& layout);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Opens the menu at the pointer and waits until an item is picked or the menu is dismissed;
    // a picked item's click handler then runs as a program handler.
    void popupAtPointer();
    // The same, opened over the window: for a menu asked for from the keyboard.
    void popupOver(const Window& window);

private:
    friend class MenuItem;

    void popupAt(const QPoint& where);

    QMenu* widget_;
    MenuItem* picked_ = nullptr;
};

class MenuItem {
public:
    MenuItem(Menu& menu, const MenuItemLayout& layout);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    void onClick(std::function<void()> handler);

private:
    friend class Menu;

    std::function<void()> clickHandler_;
    QAction* action_;
};

} // namespace ui
