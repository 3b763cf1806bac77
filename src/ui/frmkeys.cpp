/*
 * Shows the key chart in a modal window; the inherited show_modal() calls fill_window() first, so
 * the text is set on each showing.
 */
#include "ui/frmkeys.h"

#include "messages/info_texts.h"
#include "ui/qt_text.h"

frmkeys::frmkeys(QWidget* parent) : info_dialog(QPoint(191, 130), parent) {
    setupUi(this);
    looks::point_size(labkeys, 9.75);  // the form keeps whole points only
    connect(cmdok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmkeys::fill_window() {
    labkeys->setText(with_line_breaks(messages::key_chart()));
    cmdok->setFocus();
}
