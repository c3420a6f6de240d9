// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/x11.h"

#include "ui/windowing.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
// The header names a field `explicit`, a keyword in C++; the toolkit includes it the same way.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

// Last: its macros (None, True, KeyPress, …) would rewrite the toolkit's names.
#include <X11/Xlib.h>

namespace ui::detail {

namespace {

// Talks to the X server beneath Qt for what the toolkit does not offer: window-manager properties,
// key state, server time, auto-repeat and the recall of a blocked modal window. Most of it borrows
// Qt's own connection through toolkitX11(), so a QGuiApplication has to exist first; where that
// connection is null, the functions return without acting. X11ServerClock instead opens a second
// connection on its first reading and keeps it until destroyed. X11ModalRecall sees Qt's events as
// a native filter. Replies and events that xcb hands over are freed here with std::free.
QNativeInterface::QX11Application* toolkitX11() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

// The display the toolkit opened, as its Xlib display names it; null (DISPLAY) when it tells
// none.
const char* toolkitDisplayName() {
    QNativeInterface::QX11Application* x11 = toolkitX11();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    return display != nullptr ? DisplayString(display) : nullptr;
}

// Waits for the server's answer, so each call costs a round trip. The 0 asks for the atom to be
// created if nobody has named it yet, so an unknown name is no failure; a null reply is, and it
// ends the program.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        fail("look up window-manager atom", name);
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

xcb_connection_t* toolkitConnection() {
    QNativeInterface::QX11Application* x11 = toolkitX11();
    return x11 != nullptr ? x11->connection() : nullptr;
}

void skipTaskbarAndPager(QWidget* window) {
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr) {
        return;
    }
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skip = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                            internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Replaces the whole state list with these two atoms. The window manager reads this property
    // when the window is mapped; after that, state changes have to be asked of it by message,
    // hence the call before mapping.
    const auto cookie = xcb_change_property_checked(
        connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), state,
        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(skip.size()), skip.data());
    // The check waits for the server's verdict and yields null on success. As the request was sent
    // checked, its error comes back here and not into Qt's event queue.
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        std::free(error);
        fail("hide window from the task bar", "the X server refused _NET_WM_STATE");
    }
}

namespace {

// The connection watched and the handler it replaced: a message handler is a plain function.
xcb_connection_t* watchedConnection = nullptr;
QtMessageHandler toolkitMessageHandler = nullptr;

// Runs for every Qt message while installed. The message text is not looked at: a connection error
// is what tells the fatal warning from an ordinary one, and ordinary ones go on to the handler
// that was there before.
void reportBrokenConnection(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (const int error = xcb_connection_has_error(watchedConnection); error != 0) {
        fail("keep the connection to the display",
             "the connection to the X server broke (xcb error " + std::to_string(error) + ")");
    }
    toolkitMessageHandler(type, context, message);
}

} // namespace

void reportBrokenDisplay() {
    // Stored before the handler is installed, because the handler reads it on its first message.
    watchedConnection = toolkitConnection();
    if (watchedConnection != nullptr) {
        toolkitMessageHandler = qInstallMessageHandler(reportBrokenConnection);
    }
}

void writeLegacyTitle(QWidget* window) {
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr) {
        return;
    }
    const QByteArray title = window->windowTitle().toUtf8();
    // Format 8 makes the length a count of bytes, so the UTF-8 size is passed and not the number
    // of characters. The type atom tells readers the encoding.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_NAME,
                        internAtom(connection, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(title.size()), title.constData());
    // The request has no reply to wait for, so without the flush it could sit in xcb's buffer
    // until something else is sent.
    xcb_flush(connection);
}

KeysDown keysDownNow() {
    KeysDown down;
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr) {
        return down;
    }
    xcb_query_keymap_reply_t* reply =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    // Without a reply the bits stay zero, which reads as no key down.
    if (reply != nullptr) {
        static_assert(sizeof(reply->keys) == sizeof(down.bits));
        // The server's 32 bytes are taken over unchanged, which is what contains() counts on: key
        // code 38 is byte 4 (38 / 8), bit 6 (38 % 8).
        std::memcpy(down.bits.data(), reply->keys, sizeof(reply->keys));
        std::free(reply);
    }
    return down;
}

X11ServerClock::~X11ServerClock() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

void X11ServerClock::connect() {
    int screenNumber = 0;
    const char* display = toolkitDisplayName();
    // A null name makes xcb use DISPLAY. xcb_connect returns an object even when it fails, so
    // failure shows only in xcb_connection_has_error.
    connection_ = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        const char* named = display != nullptr ? display : std::getenv("DISPLAY");
        fail("read the X server's time", std::string("cannot connect to the X server again at ") +
                                             (named != nullptr ? named : "no display"));
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Walks to the screen the display name asked for: ":0.1" gives screenNumber 1, so one step is
    // taken and the second screen's root is used.
    for (int skip = 0; skip < screenNumber && screens.rem > 0; ++skip) {
        xcb_screen_next(&screens);
    }
    window_ = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // An input-only window that is never mapped, there just to own the property that now()
    // touches. Selecting property changes on it is what makes the server report them to this
    // connection.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
}

// Blocks until the server answers. The time is in milliseconds in 32 bits and wraps after about
// 49.7 days, so compare two readings by their difference.
std::uint32_t X11ServerClock::now() {
    if (connection_ == nullptr) {
        connect();
    }
    // Appending nothing to a property changes nothing but is still announced, stamped with the
    // server's time.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    // Waiting for an event does not send what is buffered; without the flush the loop would wait
    // for an answer to a request never sent.
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
        // The top bit only marks events sent by another client: 0x9c and 0x1c both come out as 28,
        // PropertyNotify.
        const bool announced = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        const xcb_timestamp_t time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (announced) {
            return time;
        }
    }
    fail("read the X server's time", "the connection to the X server broke");
}

bool askForDetectableAutoRepeat() {
    // On the toolkit's own connection: the flag is the client's, and the toolkit reads the keys.
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr) {
        return false;
    }
    // The extension data belongs to the connection's cache and must not be freed, unlike the
    // replies below.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (xkb == nullptr || xkb->present == 0) {
        return false;
    }
    // A client names the version it speaks before any other XKB request. The toolkit has done
    // so on this connection already, and saying it again changes nothing; both requests go in
    // one round trip.
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_use_extension_cookie_t use =
        xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION);
    // The flag is passed twice, first as the mask of flags to change and then as their new value,
    // so the client's other flags stay as they are.
    const xcb_xkb_per_client_flags_cookie_t flags =
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0);
    // Errors come back here rather than to the toolkit's event queue.
    xcb_generic_error_t* useError = nullptr;
    xcb_xkb_use_extension_reply_t* used = xcb_xkb_use_extension_reply(connection, use, &useError);
    xcb_generic_error_t* error = nullptr;
    xcb_xkb_per_client_flags_reply_t* reply =
        xcb_xkb_per_client_flags_reply(connection, flags, &error);
    // The reply carries the flags now in force, so the bit is tested there; a request that merely
    // went through is not enough.
    const bool agreed =
        used != nullptr && used->supported != 0 && reply != nullptr && (reply->value & flag) != 0;
    std::free(used);
    std::free(useError);
    std::free(reply);
    std::free(error);
    return agreed;
}

X11ModalRecall::X11ModalRecall() : connection_(toolkitConnection()) {
    if (connection_ == nullptr) {
        return; // other platforms bring a window back as they see fit
    }
    if (const xcb_query_extension_reply_t* input =
            xcb_get_extension_data(connection_, &xcb_input_id);
        input != nullptr && input->present != 0) {
        // Extension opcodes are assigned by the server at run time, so it has to be asked. Zero
        // stays as the mark for no XInput, since extensions get opcodes from 128 up.
        inputExtension_ = input->major_opcode;
    }
    activeWindowAtom_ = internAtom(connection_, "_NET_ACTIVE_WINDOW");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// Skips the removal where no filter was installed, or where the application object is already
// gone.
X11ModalRecall::~X11ModalRecall() {
    if (connection_ != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11ModalRecall::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS: {
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
        recall(press->event, press->time);
        break;
    }
    case XCB_BUTTON_PRESS: {
        const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
        recall(press->event, press->time);
        break;
    }
    case XCB_GE_GENERIC: {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        // Event types inside generic events are numbered by each extension for itself, so the
        // opcode must match before event_type means anything.
        if (inputExtension_ == 0 || generic->extension != inputExtension_) {
            break;
        }
        switch (generic->event_type) {
        case XCB_INPUT_KEY_PRESS: {
            const auto* press = reinterpret_cast<const xcb_input_key_press_event_t*>(event);
            recall(press->event, press->time);
            break;
        }
        case XCB_INPUT_BUTTON_PRESS: {
            const auto* press = reinterpret_cast<const xcb_input_button_press_event_t*>(event);
            recall(press->event, press->time);
            break;
        }
        case XCB_INPUT_TOUCH_BEGIN: {
            const auto* touch = reinterpret_cast<const xcb_input_touch_begin_event_t*>(event);
            recall(touch->event, touch->time);
            break;
        }
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return false; // the toolkit still sees the press, and drops it as blocked
}

void X11ModalRecall::recall(std::uint32_t pressedWindow, std::uint32_t time) {
    // Nothing to recall without a modal window, or when the press landed on the modal window
    // itself.
    const QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr || modal->winId() == pressedWindow) {
        return;
    }
    // A request from an application, made at the time of the user's press: window managers
    // that keep the focus from being stolen honour it, and one minimised comes back.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(modal->winId());
    request.type = activeWindowAtom_;
    // The _NET_ACTIVE_WINDOW message layout: 1 for a request from an application, then the time of
    // the press, then the requester's own active window, for which the pressed one stands.
    request.data.data32[0] = 1;
    request.data.data32[1] = time;
    request.data.data32[2] = pressedWindow;
    // Sent to the root with the substructure masks, since that is where the window manager listens
    // for such requests.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
}

} // namespace ui::detail
