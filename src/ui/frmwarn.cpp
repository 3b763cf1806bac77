/*
 * ask() stores the text that fill_window() puts in the label; OK records the check box's state
 * before accept() ends the modal wait.
 */
#include "ui/frmwarn.h"

#include "ui/qt_text.h"

frmWarn::frmWarn(QWidget* parent) : info_dialog(QPoint(), parent) {
    setupUi(this);
    connect(cmdok, &QPushButton::clicked, this, [this] {
        nowarn_ = chkwarn->checkState() != Qt::Unchecked;
        accept();
    });
}

bool frmWarn::ask(const std::string& text) {
    text_ = text;
    show_modal();
    return nowarn_;
}

void frmWarn::fill_window() {
    labwarn->setText(with_line_breaks(text_));
    chkwarn->setChecked(false);
}
