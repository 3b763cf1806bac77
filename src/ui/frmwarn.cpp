#include "ui/frmwarn.h"

#include "ui/qt_text.h"

frmWarn::frmWarn(shared_variables& shared, QWidget* parent) : info_dialog(QPoint(), parent), shared_(shared) {
    setupUi(this);
    connect(cmdok, &QPushButton::clicked, this, &frmWarn::cmdok_click);
}

void frmWarn::fill_window() {
    labwarn->setText(with_line_breaks(shared_.warntext));
    chkwarn->setChecked(false);
}

void frmWarn::cmdok_click() {
    shared_.nowarn = chkwarn->checkState() != Qt::Unchecked;
    accept();
}
