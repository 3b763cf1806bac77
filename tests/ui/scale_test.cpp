// The loader at twice the scale (the test runs with QT_SCALE_FACTOR=2): the About picture's
// one-pixel stars stay single pixels of the picture, each now four screen pixels, not smoothed.
#include <QColor>
#include <QImage>

#include "ui/frmabout.h"
#include "window_tests.h"

class scale_test : public QObject {
    Q_OBJECT
   private slots:
    void the_about_picture_is_drawn_pixel_for_pixel();
};

namespace {

// The pixels brighter than 90%: the picture's stars among them.
int bright_pixels(const QImage& image) {
    int bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).value() > 229) ++bright;
    return bright;
}

}  // namespace

void scale_test::the_about_picture_is_drawn_pixel_for_pixel() {
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    frmabout about;
    window_tests::on_modal<frmabout>([&](frmabout* shown) {
        const QImage drawn =
            window_tests::control<QLabel>(shown, "Image1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = QImage(QStringLiteral(":/about.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn.size(), picture.size() * 2);
        QVERIFY(bright_pixels(picture) > 0);
        QCOMPARE(bright_pixels(drawn), 4 * bright_pixels(picture));
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != picture.pixel(x / 2, y / 2)) ++differing;
        QCOMPARE(differing, 0);
        window_tests::control<QPushButton>(shown, "cmdok")->click();
    });
    about.show_modal();
}

int main(int argc, char** argv) { return window_tests::run_tests<scale_test>(argc, argv); }

#include "scale_test.moc"
