#include "ui/frmwarn.h"

#include "ui/qtext.h"

// No close box: the warning is answered with its OK button.
frmWarn::frmWarn(sharedvariables& shared, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), shared_(shared) {
    setupUi(this);
    setFont(looks::sansserif());
    connect(cmdok, &QPushButton::clicked, this, &frmWarn::cmdok_click);
}

void frmWarn::showmodal() {
    labwarn->setText(withlinebreaks(shared_.warntext));
    chkwarn->setChecked(false);
    placement_.place(this);
    exec();
}

void frmWarn::cmdok_click() {
    shared_.nowarn = chkwarn->checkState() != Qt::Unchecked;
    accept();
}
