#include "ui/frmkeys.h"

#include "texts/infotexts.h"
#include "ui/qtext.h"

frmkeys::frmkeys(QWidget* parent) : infodialog(QPoint(191, 130), parent) {
    setupUi(this);
    looks::pointsize(labkeys, 9.75);  // the form keeps whole points only
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmkeys::fillwindow() {
    labkeys->setText(withlinebreaks(texts::keychart()));
    cmdok->setFocus();
}
