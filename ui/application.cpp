#include "ui/widgets_p.h"
#include "ui/windowing.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace ui {

void fail(std::string_view operation, std::string_view detail) {
    std::fprintf(stderr, "nupera-bench: %.*s failed: %.*s\n", static_cast<int>(operation.size()),
                 operation.data(), static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

namespace {

// The Japanese Gothic faces the layouts name, mapped to the free faces a Linux desktop has.
void substituteJapaneseFonts() {
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
                                QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"),
                                QStringLiteral("Noto Sans Mono CJK JP"),
                                QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic"),
                                QStringLiteral("IPAPGothic")});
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
    parts_ = std::make_unique<Parts>(argc, argv);
    QGuiApplication::setApplicationDisplayName(detail::toQString(identity.displayName));
    // Desktops match the window to its menu entry by this id (on Wayland, the app id).
    QGuiApplication::setDesktopFileName(detail::toQString(
        identity.desktopFileName.empty() ? identity.name : identity.desktopFileName));
    parts_->application.installEventFilter(&parts_->inputGate);
    currentPictureStore = &parts_->pictures;
}

Application::~Application() {
    currentPictureStore = nullptr;
}

int Application::run() {
    return QApplication::exec();
}

} // namespace ui
