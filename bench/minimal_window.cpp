// The toolkit's floor for start-up: a bare Qt Widgets window of the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(225, 257);
    window.show();
    return QApplication::exec();
}
