#include "ui/info_dialog.h"

#include <QEvent>
#include <QTimer>

#include "ui/window_decorations.h"

info_dialog::info_dialog(QPoint design_position, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), placement_(design_position) {
    setFont(looks::sans_serif());
}

void info_dialog::show_modal() {
    fill_window();
    placement_.place(this);
    exec();
}

// The window is shown after this event; Qt has written its own hints on making it.
void info_dialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ask_for_title_and_border(this);
}

// The window offers no minimise, but a window manager may minimise it all the same (and the main
// window with it), which would leave nothing of the loader on screen while it waits: it comes
// straight back.
void info_dialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
}

// Neither Esc nor the window system closes the window: only OK does.
void info_dialog::reject() {}
