// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

// The toolkit widgets behind the program's windows, found as any tool finds them: a window by
// its name among the top-level widgets, its controls by theirs.

// The one top-level window named `name`; null when there is none or more than one.
inline QWidget* windowNamed(const char* name) {
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name) && !widget->inherits("QMenu")) {
            if (found != nullptr) {
                return nullptr;
            }
            found = widget;
        }
    }
    return found;
}

inline QWidget* mainWindow() {
    return windowNamed("Form1");
}

inline QPushButton* startButton() {
    return mainWindow()->findChild<QPushButton*>(QStringLiteral("Command1"));
}

inline QMenu* popupMenu() {
    return mainWindow()->findChild<QMenu*>(QStringLiteral("gmenu"));
}

// The version window's OK.
inline QPushButton* okButton(QWidget* verinfo) {
    return verinfo->findChild<QPushButton*>(QStringLiteral("Command1"));
}

// Places in the main window's client area: on the picture, on the result line over it, on START.
inline const QPoint kOnPicture(60, 60);
inline const QPoint kOnResultLine(150, 200);
inline const QPoint kOnStart(112, 240);

// A picture as plain 32-bit pixels, one a device pixel, to compare pixel for pixel.
inline QImage rgb(const QImage& image) {
    QImage converted = image.convertToFormat(QImage::Format_RGB32);
    converted.setDevicePixelRatio(1);
    return converted;
}

// Which of the three frame pictures the main window shows, told by its pixels above the result
// line; -1 for none of them.
inline int frameShown() {
    const QImage shown = rgb(mainWindow()->grab().toImage()).copy(0, 0, 224, 184);
    for (int frame = 0; frame < 3; ++frame) {
        const QImage picture =
            rgb(QImage(QStringLiteral(":/pictures/frame%1.png").arg(frame))).copy(0, 0, 224, 184);
        if (shown.size() == picture.size() && shown == picture) {
            return frame;
        }
    }
    return -1;
}

// Runs `inspect` on the version window once it is on the screen, modally; `inspect` closes it.
// Yields whether it ran.
class WhenVersionWindowOpens final {
public:
    explicit WhenVersionWindowOpens(std::function<void(QWidget*)> inspect)
        : inspect_(std::move(inspect)) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* shown : QApplication::topLevelWidgets()) {
                // A person acts on the window once it has the focus, not as soon as it is mapped.
                if (shown->objectName() == QStringLiteral("Pverinfo") && shown->isVisible() &&
                    shown->isActiveWindow()) {
                    timer_.stop();
                    ran = true;
                    QPointer<QWidget> window = shown;
                    inspect_(shown);
                    if (window) {
                        window->close(); // never leave a test waiting on a window left open
                    }
                    return;
                }
            }
        });
        timer_.start();
    }

    bool ran = false;

private:
    std::function<void(QWidget*)> inspect_;
    QTimer timer_;
};

// Watches the popup menu: counts its openings and remembers where it opened, then answers it
// with `answer`, by default with Escape, so that no test is left waiting in a menu it did not
// expect.
class MenuSpy final : public QObject {
public:
    explicit MenuSpy(QMenu* menu, std::function<void(QMenu*)> answer = {})
        : menu_(menu), answer_(std::move(answer)) {
        menu_->installEventFilter(this);
    }
    ~MenuSpy() override { menu_->removeEventFilter(this); }

    int openings = 0;
    QPoint openedAt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == menu_ && event->type() == QEvent::Show) {
            ++openings;
            openedAt = menu_->pos();
            QTimer::singleShot(0, menu_, [this] {
                if (answer_) {
                    answer_(menu_);
                } else {
                    QTest::keyClick(menu_, Qt::Key_Escape);
                }
            });
        }
        return false;
    }

private:
    QMenu* menu_;
    std::function<void(QMenu*)> answer_;
};
