#pragma once

class QWidget;

// Asks the X window manager to draw a title bar and a border on window, without a window menu or
// minimise, maximise and close buttons, and to offer moving it only. Qt cannot ask so: for a title
// without buttons it sets the Motif functions alone, and a window manager that draws by the Motif
// decorations (openbox, KWin) then draws every button. Called before the window is mapped, and
// again whenever Qt may have written its own hints; elsewhere than on X nothing is done.
void ask_for_title_and_border(QWidget* window);
