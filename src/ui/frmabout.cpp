#include "ui/frmabout.h"

#include "messages/info_texts.h"
#include "ui/qt_text.h"

frmabout::frmabout(QWidget* parent) : info_dialog(QPoint(326, 144), parent) {
    setupUi(this);
    looks::point_size(lababout, 9.75);  // the form keeps whole points only
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmabout::fill_window() {
    lababout->setText(with_line_breaks(messages::about()));
    cmdok->setFocus();
}
