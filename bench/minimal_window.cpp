// The floor for the loader's start-up: a Qt Widgets window of the loader's size, shown.
//   minimal_window WIDTH HEIGHT
#include <QApplication>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(argc > 2 ? std::atoi(argv[1]) : 640, argc > 2 ? std::atoi(argv[2]) : 480);
    window.setWindowTitle("minimal");
    window.show();
    return QApplication::exec();
}
