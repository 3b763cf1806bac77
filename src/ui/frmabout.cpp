#include "ui/frmabout.h"

#include <QImage>
#include <QPixmap>

#include "messages/info_texts.h"
#include "ui/qt_text.h"

frmabout::frmabout(QWidget* parent) : info_dialog(QPoint(326, 144), parent) {
    setupUi(this);
    looks::point_size(lababout, 9.75);  // the form keeps whole points only
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmabout::fill_window() {
    show_picture_sharp();
    lababout->setText(with_line_breaks(messages::about()));
    cmdok->setFocus();
}

// The picture's one-pixel stars stay single pixels on a screen of any scale: it is enlarged pixel
// for pixel to the screen's pixels before the label shows it, which would smooth it otherwise.
void frmabout::show_picture_sharp() {
    const qreal ratio = devicePixelRatioF();
    const QImage picture(QStringLiteral(":/about.png"));
    QPixmap sharp = QPixmap::fromImage(
        picture.scaled((QSizeF(picture.size()) * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    sharp.setDevicePixelRatio(ratio);
    Image1->setPixmap(sharp);
}
