// The floor for the loader's start-up: a Qt Widgets window of the loader's size, shown; with
// TEXT, a label showing it, so that the window pays for the fonts as any window with words does.
//   minimal_window WIDTH HEIGHT [TEXT]
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(argc > 2 ? std::atoi(argv[1]) : 640, argc > 2 ? std::atoi(argv[2]) : 480);
    window.setWindowTitle("minimal");
    if (argc > 3) (new QLabel(QString::fromLocal8Bit(argv[3]), &window))->move(10, 10);
    window.show();
    return QApplication::exec();
}
