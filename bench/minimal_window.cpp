// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The toolkit's floor for start-up: a bare Qt Widgets window of the main window's size. With
// --with-button it also shows one push button captioned "START", to show what the toolkit's
// first line of text costs on its own.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    const bool withButton = argc > 1 && std::strcmp(argv[1], "--with-button") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(225, 257);
    if (withButton) {
        auto* button = new QPushButton(QStringLiteral("START"), &window);
        button->setGeometry(0, 224, 225, 33);
    }
    window.show();
    return QApplication::exec();
}
