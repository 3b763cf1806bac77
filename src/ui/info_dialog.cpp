#include "ui/info_dialog.h"

info_dialog::info_dialog(QPoint design_position, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), placement_(design_position) {
    setFont(looks::sans_serif());
}

void info_dialog::show_modal() {
    fill_window();
    placement_.place(this);
    exec();
}

// Neither Esc nor the window system closes the window: only OK does.
void info_dialog::reject() {}
