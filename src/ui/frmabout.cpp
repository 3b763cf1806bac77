#include "ui/frmabout.h"

#include "texts/infotexts.h"
#include "ui/qtext.h"

frmabout::frmabout(QWidget* parent) : infodialog(QPoint(326, 144), parent) {
    setupUi(this);
    looks::pointsize(lababout, 9.75);  // the form keeps whole points only
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmabout::fillwindow() {
    lababout->setText(withlinebreaks(texts::about()));
    cmdok->setFocus();
}
