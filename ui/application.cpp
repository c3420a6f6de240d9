// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets_p.h"
#include "ui/windowing.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QMessageLogContext>
#include <QObject>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ui {

void fail(std::string_view operation, std::string_view detail) {
    std::fprintf(stderr, "nupera-bench: %.*s failed: %.*s\n", static_cast<int>(operation.size()),
                 operation.data(), static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void endProgram() {
    // At once: no window is closed or told, no handler runs on the way out.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

namespace {

// The Japanese Gothic faces the layouts name, mapped to the free faces a Linux desktop has.
void substituteJapaneseFonts() {
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
                                QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(
        QStringLiteral("ＭＳ ゴシック"),
        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
         QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic"), QStringLiteral("IPAPGothic")});
}

QStringList japaneseGothicFaces() {
    QStringList faces = QFont::substitutes(QStringLiteral("ＭＳ Ｐゴシック"));
    faces += QFont::substitutes(QStringLiteral("ＭＳ ゴシック"));
    return faces;
}

// Without a Japanese face every text but START shows as empty boxes: say what to install.
void warnWithoutJapaneseFonts() {
    const QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& face : japaneseGothicFaces()) {
        if (installed.contains(face, Qt::CaseInsensitive)) { // substitutes come lowercased
            return;
        }
    }
    std::fputs("nupera-bench: warning: no Japanese Gothic font is installed; "
               "install the fonts-ipafont-gothic package\n",
               stderr);
}

// While the application object connects to the display, the platform's own complaints are
// held back: when no display can be opened they end in one line of ours, not in an abort.
QtMessageHandler platformDefaultHandler = nullptr;

void reportDisplayFailure(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtFatalMsg) {
        QByteArray display = qgetenv("WAYLAND_DISPLAY");
        if (display.isEmpty()) {
            display = qgetenv("DISPLAY");
        }
        const std::string detail = display.isEmpty()
                                       ? std::string("neither DISPLAY nor WAYLAND_DISPLAY is set")
                                       : "cannot connect to " + display.toStdString();
        fail("open the display", detail);
    }
    if (context.category != nullptr && std::string_view(context.category).starts_with("qt.qpa")) {
        return;
    }
    platformDefaultHandler(type, context, message);
}

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Throws away user input that arrives while a program handler keeps the event thread busy.
class InputGate final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (detail::framePacer.inputHeld() && isUserInput(event->type())) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

detail::PictureStore* currentPictureStore = nullptr;

} // namespace

namespace detail {
PictureStore& pictureStore() {
    if (currentPictureStore == nullptr) {
        fail("load picture", "no application object exists yet");
    }
    return *currentPictureStore;
}
} // namespace detail

struct Application::Parts {
    Parts(int& argc, char** argv) : application(argc, argv) {}

    QApplication application;
    InputGate inputGate;
    detail::PictureStore pictures;
};

Application::Application(int& argc, char** argv, const ApplicationIdentity& identity) {
    substituteJapaneseFonts();
    QCoreApplication::setApplicationName(detail::toQString(identity.name));
    QCoreApplication::setApplicationVersion(detail::toQString(identity.version));
    platformDefaultHandler = qInstallMessageHandler(reportDisplayFailure);
    parts_ = std::make_unique<Parts>(argc, argv);
    qInstallMessageHandler(platformDefaultHandler);
    warnWithoutJapaneseFonts();
    QGuiApplication::setApplicationDisplayName(detail::toQString(identity.displayName));
    // Desktops match the window to its menu entry by this id (on Wayland, the app id).
    QGuiApplication::setDesktopFileName(detail::toQString(
        identity.desktopFileName.empty() ? identity.name : identity.desktopFileName));
    parts_->application.installEventFilter(&parts_->inputGate);
    detail::installAccessibility();
    currentPictureStore = &parts_->pictures;
}

Application::~Application() {
    currentPictureStore = nullptr;
}

int Application::run() {
    return QApplication::exec();
}

} // namespace ui
