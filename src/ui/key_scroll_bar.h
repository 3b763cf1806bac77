#pragma once

#include <QScrollBar>

// A scroll bar that the keyboard moves as well: the arrows a step, Page Up and Page Down a page,
// Home and End to its ends, each through the action a mouse click on the bar triggers.
class key_scroll_bar : public QScrollBar {
    Q_OBJECT
   public:
    using QScrollBar::QScrollBar;

   protected:
    void keyPressEvent(QKeyEvent* event) override;
};
