// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The windowing layer: windows built from layouts, their controls, and the event loop. It is
// the only part of the program on Qt Widgets; everything else speaks through these types.
//
// Program handlers (a click, a mouse press, a key, a menu pick) run one at a time on the event
// thread: while one runs, every other is refused, however it was asked for (input, a screen
// reader's action, a queued call, a timer). While a handler keeps the thread busy, the layer
// keeps its windows alive underneath it: about sixty times a second it puts their state on the
// screen and lets the window system's own traffic through, while user input is held back.
// Input made meanwhile never acts, however late it arrives. Only while a handler waits on a
// popup menu or a modal window does input flow, to that menu or window alone.
//
// The operations a busy handler repeats (a label's text, a window's background picture) are
// plain stores: nothing is compared, shaped or painted until a frame is due, and a frame
// repaints only what differs from the frame shown before it.

#include "ui/core/failure.h"
#include "ui/core/frame_pacer.h"
#include "ui/core/text_room.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QPixmap;
class QPoint;
class QPushButton;

namespace ui {

// Positions and sizes are in pixels at 96 dpi, from the top-left corner of the client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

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

// A picture holder only carries its picture for the window to show; it never shows itself.
struct PictureHolderLayout {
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

// fail() and endProgram(), in ui/core/failure.h: a failed window operation ends the program
// with one line naming it, and the program's end leaves at once.

// What is wrong with a scale factor a user wrote (QT_SCALE_FACTOR's value), judged by the rule
// the windows' scales are judged by: not a positive number. Nothing for an empty text, which
// names no factor.
std::optional<std::string> scaleFactorComplaint(std::string_view written);
// The number a user wrote as a scale factor, spaces around it allowed; none where the text is
// not one number.
std::optional<double> scaleFactorOf(std::string_view written);

namespace detail {
struct ApplicationState;
class LabelWidget;
class NewsWidget;
class SurfaceWidget;
} // namespace detail

// The event loop, and what lives as long as the program: the pictures, the fonts, the windows.
class Application {
public:
    Application(int& argc, char** argv, const ApplicationIdentity& identity);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until the program ends; yields the exit status.
    int run();

private:
    std::unique_ptr<detail::ApplicationState> state_;
};

// A picture holder: carries a picture for the window to show; it never shows itself.
class PictureHolder {
public:
    explicit PictureHolder(const PictureHolderLayout& layout);
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

    // Null until decoded: a holder's picture waits until its window's first frame is shown.
    const QPixmap* picture() const { return picture_; }

private:
    const QPixmap* picture_;
};

// A window and its controls. The controls are its nested classes (ui::Label, ui::Button,
// ui::Menu, ui::MenuItem below), so that they build their widgets in its client area; each one
// lives within its window's lifetime, as the window's own members do.
class Window {
public:
    class Label;
    class Button;
    class Menu;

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
    // In a busy handler the event loop may run here, when a frame is due.
    void setBackgroundPicture(const PictureHolder& holder) {
        // A store, changed or not: the next frame compares it with the picture it last showed.
        background_ = holder.picture();
        detail::framePacer.tick();
    }

private:
    WindowLayout layout_;
    const QPixmap* background_ = nullptr;
    std::unique_ptr<detail::SurfaceWidget> surface_; // reads background_ when it paints
};

// A text label drawn by its window over the window's picture. Its text is held in a room of
// its own: setting it is a copy of a few bytes, and the window shapes and paints it when it
// next puts itself on the screen, if it differs from the text shown.
class Window::Label {
public:
    // Bytes of UTF-8. A longer text is a failed operation, as is any text a layout cannot show.
    static constexpr std::size_t kTextRoom = detail::TextRoom::kBytes;

    Label(Window& owner, const LabelLayout& layout);
    ~Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    // In a busy handler the event loop may run here, when a frame is due.
    void setText(std::string_view text) {
        if (!text_.assign(text)) [[unlikely]] {
            failTooLong(text);
        }
        detail::framePacer.tick();
    }

    std::string_view text() const { return text_.view(); }

    // From now on screen readers are told the label's text as news (as they speak a
    // notification) once it has settled: when the handler that changed it has ended.
    void announceSettledText();

private:
    [[noreturn]] static void failTooLong(std::string_view text);

    detail::TextRoom text_;
    detail::LabelWidget* widget_; // reads the text when its window puts it on the screen
};

class Window::Button {
public:
    Button(Window& owner, const ButtonLayout& layout);
    ~Button();
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    // A new caption of the focused button is news to a screen reader, spoken as it changes.
    void setCaption(std::string_view caption);
    std::string_view caption() const { return caption_; }

    // The handler runs as a program handler of the button's window.
    void onClick(std::function<void()> handler);

private:
    std::string caption_;
    std::function<void()> clickHandler_;
    QPushButton* widget_;
    detail::NewsWidget* news_ = nullptr; // once its caption changed while it had the focus
};

// A menu of a window that is never shown as a menu bar: it opens only as a popup.
class Window::Menu {
public:
    class Item;

    Menu(Window& owner, const MenuLayout& layout);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Opens the menu at the pointer and waits until an item is picked or the menu is dismissed;
    // a picked item's click handler then runs as a program handler. The event loop runs here.
    void popupAtPointer();
    // The same, opened over the window: for a menu asked for from the keyboard.
    void popupOver(const Window& window);

private:
    void popupAt(const QPoint& where);

    QMenu* widget_;
    // The entries, in order, and the handler each runs when picked.
    std::vector<std::pair<const QAction*, const std::function<void()>*>> items_;
};

class Window::Menu::Item {
public:
    Item(Menu& menu, const MenuItemLayout& layout);
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    void onClick(std::function<void()> handler);

private:
    std::function<void()> clickHandler_; // run by the menu when the item is picked
};

// The controls by the names the program uses. Typedefs, which cppcheck sees through; with
// alias declarations it takes them for classes of their own, never constructed.
typedef Window::Label Label;
typedef Window::Button Button;
typedef Window::Menu Menu;
typedef Window::Menu::Item MenuItem;

} // namespace ui
