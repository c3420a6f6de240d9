// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "ui/widgets_p.h"
#include "ui/windowing.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMessageLogContext>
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
    if (!detail::firstInstalledFace(japaneseGothicFaces(),
                                    QFontDatabase::families(QFontDatabase::Japanese))
             .isEmpty()) {
        return;
    }
    std::fputs("nupera-bench: warning: no Japanese Gothic font is installed; "
               "install the fonts-ipafont-gothic package\n",
               stderr);
}

// While the application object connects to the display, the platform's messages are held
// back. When no display can be opened, Qt's own reasons become the detail of our one line, in
// place of Qt's abort; when one opens, the platform's complaints about those it tried first
// are dropped.
QtMessageHandler platformDefaultHandler = nullptr;
QStringList platformReasons;

bool isPlatformMessage(const QMessageLogContext& context) {
    return context.category == nullptr || std::string_view(context.category).starts_with("qt.qpa");
}

void reportDisplayFailure(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtFatalMsg) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            fail("open the display", "neither DISPLAY nor WAYLAND_DISPLAY is set");
        }
        QString reasons = platformReasons.join(QStringLiteral("; "));
        if (reasons.isEmpty()) {
            reasons = message.section(QLatin1Char('\n'), 0, 0);
        }
        reasons.replace(QLatin1Char('\n'), QLatin1Char(' '));
        fail("open the display", reasons.toStdString());
    }
    if (isPlatformMessage(context)) {
        QString reason = message.trimmed();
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
        return;
    }
    platformDefaultHandler(type, context, message);
}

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
    detail::PictureStore pictures;
};

Application::Application(int& argc, char** argv, const ApplicationIdentity& identity) {
    substituteJapaneseFonts();
    QCoreApplication::setApplicationName(detail::toQString(identity.name));
    QCoreApplication::setApplicationVersion(detail::toQString(identity.version));
    platformDefaultHandler = qInstallMessageHandler(reportDisplayFailure);
    parts_ = std::make_unique<Parts>(argc, argv);
    qInstallMessageHandler(platformDefaultHandler);
    platformReasons.clear();
    warnWithoutJapaneseFonts();
    // Desktops match the window to its menu entry by this id (on Wayland, the app id).
    QGuiApplication::setDesktopFileName(detail::toQString(
        identity.desktopFileName.empty() ? identity.name : identity.desktopFileName));
    detail::installInputGate();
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
