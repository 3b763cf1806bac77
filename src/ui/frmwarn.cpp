#include "ui/frmwarn.h"

#include "ui/qt_text.h"

// No close box: the warning is answered with its OK button.
frmWarn::frmWarn(shared_variables& shared, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), shared_(shared) {
    setupUi(this);
    setFont(looks::sans_serif());
    connect(cmdok, &QPushButton::clicked, this, &frmWarn::cmdok_click);
}

void frmWarn::show_modal() {
    labwarn->setText(with_line_breaks(shared_.warntext));
    chkwarn->setChecked(false);
    placement_.place(this);
    exec();
}

void frmWarn::cmdok_click() {
    shared_.nowarn = chkwarn->checkState() != Qt::Unchecked;
    accept();
}
