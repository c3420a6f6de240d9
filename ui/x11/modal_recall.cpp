// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/x11/modal_recall.h"

#include "ui/x11/connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace ui::detail {

namespace {

// Watches the X events that reach the toolkit and, for a press that lands on a window other than
// the current modal one, asks the window manager to activate the modal window. Core key and button
// presses and their XInput counterparts, touches included, all end in recall(), which needs only
// the window pressed and the time of the press. The filter never consumes an event. The atom, the
// root window and XInput's opcode are looked up once in the constructor and reused for each press.
class X11ModalRecall final : public QObject, public QAbstractNativeEventFilter {
public:
    X11ModalRecall(QObject* application, xcb_connection_t* connection)
        : QObject(application), connection_(connection) {
        // The reply belongs to xcb's own cache for the connection, so it is not freed here.
        // Without XInput the opcode stays 0, and generic events are then ignored.
        if (const xcb_query_extension_reply_t* input =
                xcb_get_extension_data(connection_, &xcb_input_id);
            input != nullptr && input->present != 0) {
            inputExtension_ = input->major_opcode;
        }
        activeWindowAtom_ = internAtom(connection_, "_NET_ACTIVE_WINDOW");
        // The root of the server's first screen, where the activation requests are sent.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11ModalRecall() override {
        // As a child of the application object this can be destroyed while the application itself
        // is being torn down, when instance() is already null.
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    X11ModalRecall(const X11ModalRecall&) = delete;
    X11ModalRecall& operator=(const X11ModalRecall&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client: 0x82 and 0x02 are both a key press
        // once it is masked off.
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
        case XCB_GE_GENERIC:
            recallForInputExtension(reinterpret_cast<const xcb_ge_generic_event_t*>(event));
            break;
        default:
            break;
        }
        return false; // the toolkit still sees the press, and drops it as blocked
    }

private:
    // The toolkit's presses come by XInput.
    void recallForInputExtension(const xcb_ge_generic_event_t* generic) {
        // Event types are numbered separately by each extension, so the opcode must match before
        // event_type means anything or the casts below hold.
        if (inputExtension_ == 0 || generic->extension != inputExtension_) {
            return;
        }
        switch (generic->event_type) {
        case XCB_INPUT_KEY_PRESS: {
            const auto* press = reinterpret_cast<const xcb_input_key_press_event_t*>(generic);
            recall(press->event, press->time);
            break;
        }
        case XCB_INPUT_BUTTON_PRESS: {
            const auto* press = reinterpret_cast<const xcb_input_button_press_event_t*>(generic);
            recall(press->event, press->time);
            break;
        }
        case XCB_INPUT_TOUCH_BEGIN: {
            const auto* touch = reinterpret_cast<const xcb_input_touch_begin_event_t*>(generic);
            recall(touch->event, touch->time);
            break;
        }
        default:
            break;
        }
    }

    void recall(std::uint32_t pressedWindow, std::uint32_t time) {
        const QWindow* modal = QGuiApplication::modalWindow();
        // Nothing to recall without a modal window, and a press on the modal window itself already
        // goes where it should.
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
        // The source of the request: 1 stands for a normal application, 2 for a pager.
        request.data.data32[0] = 1;
        request.data.data32[1] = time;
        // The requestor's own active window, taken here to be the one pressed; the two remaining
        // data words stay zero.
        request.data.data32[2] = pressedWindow;
        // Sent to the root with these masks, the message reaches the window manager, which selects
        // for them there, rather than the modal window.
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    std::uint8_t inputExtension_ = 0; // XInput's major opcode
    std::uint32_t activeWindowAtom_ = 0;
    std::uint32_t root_ = 0;
};

} // namespace

void installX11ModalRecall(QObject* application) {
    if (xcb_connection_t* connection = toolkitConnection()) {
        new X11ModalRecall(application, connection);
    }
}

} // namespace ui::detail
