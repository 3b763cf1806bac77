#include "ui/infodialog.h"

infodialog::infodialog(QPoint designposition, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), placement_(designposition) {
    setFont(looks::sansserif());
}

void infodialog::showmodal() {
    fillwindow();
    placement_.place(this);
    exec();
}

// Neither Esc nor the window system closes the window: only OK does.
void infodialog::reject() {}
