// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/core/message_hook.h"

#include "ui/core/failure.h"

#include <QMessageLogContext>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace ui::detail {

namespace {

// A message handler is a plain function, so what it needs is kept here, for the one hook.
QtMessageHandler toolkitMessageHandler = nullptr;
// Chooses the branch in hook(): while false, messages go to whileConnecting(), and connected()
// flips it.
bool displayConnected = false;
// Grows in the order the messages arrive and is joined into one line on a fatal message.
// connected() empties it.
QStringList platformReasons;
MessageHook::BrokenConnection brokenConnection = nullptr;

// A message without a category counts as the platform's. The null test must also come first,
// because a string_view cannot be built from a null pointer.
bool isPlatformMessage(const QMessageLogContext& context) {
    return context.category == nullptr || std::string_view(context.category).starts_with("qt.qpa");
}

// While the toolkit connects: the reasons the platforms it tried gave, or the end.
void whileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // All three must be unset or empty. With QT_QPA_PLATFORM set, a platform that needs
        // neither display variable may have been asked for, so the gathered reasons are reported
        // instead.
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            fail("open the display", "neither DISPLAY nor WAYLAND_DISPLAY is set");
        }
        QString reasons = platformReasons.join(QStringLiteral("; "));
        if (reasons.isEmpty()) {
            // With no reason gathered, the fatal message's own first line stands in, so the
            // failure still carries a text.
            reasons = message.section(QLatin1Char('\n'), 0, 0);
        }
        // A single reason may itself span lines. Flattening them keeps the report on one line.
        reasons.replace(QLatin1Char('\n'), QLatin1Char(' '));
        fail("open the display", reasons.toStdString());
    }
    if (isPlatformMessage(context)) {
        QString reason = message.trimmed();
        // The full stop goes so that reasons join cleanly: "A." and "B." become "A; B".
        if (reason.endsWith(QLatin1Char('.'))) {
            reason.chop(1);
        }
        // Qt's Wayland plugin does not say which display it could not open; X's does.
        if (reason.contains(QLatin1String("Qt platform plugin \"wayland")) &&
            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            reason += QStringLiteral(" (WAYLAND_DISPLAY=%1)")
                          .arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
        }
        platformReasons.append(reason);
        // Returning here holds the message back from the toolkit's handler. Messages of other
        // categories are passed on even while connecting.
        return;
    }
    toolkitMessageHandler(type, context, message);
}

void hook(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!displayConnected) {
        whileConnecting(type, context, message);
        return;
    }
    // The connection is asked before the message is passed on, so that a break is reported ahead
    // of the toolkit's own words about it. A null function skips the question.
    if (brokenConnection != nullptr) {
        if (const int error = brokenConnection(); error != 0) {
            fail("keep the connection to the display",
                 "the connection to the X server broke (xcb error " + std::to_string(error) + ")");
        }
    }
    toolkitMessageHandler(type, context, message);
}

} // namespace

MessageHook::MessageHook() {
    // Reset before the hook goes in, since hook() may be called as soon as it is installed. The
    // handler returned by the installation is kept for forwarding and for the destructor to put
    // back.
    displayConnected = false;
    toolkitMessageHandler = qInstallMessageHandler(hook);
}

MessageHook::~MessageHook() {
    qInstallMessageHandler(toolkitMessageHandler);
    brokenConnection = nullptr;
}

void MessageHook::connected(BrokenConnection broken) {
    displayConnected = true;
    platformReasons.clear();
    brokenConnection = broken;
}

} // namespace ui::detail
