/*
 * Turns the arrow, Page Up, Page Down, Home and End keys into slider actions and leaves other keys
 * to QScrollBar. Left goes with Down and Right with Up whatever the orientation, so Up raises the
 * value on a vertical bar too.
 */
#include "ui/key_scroll_bar.h"

#include <QKeyEvent>

void key_scroll_bar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            triggerAction(SliderSingleStepSub);
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            triggerAction(SliderSingleStepAdd);
            break;
        case Qt::Key_PageDown:
            triggerAction(SliderPageStepSub);
            break;
        case Qt::Key_PageUp:
            triggerAction(SliderPageStepAdd);
            break;
        case Qt::Key_Home:
            triggerAction(SliderToMinimum);
            break;
        case Qt::Key_End:
            triggerAction(SliderToMaximum);
            break;
        default:
            QScrollBar::keyPressEvent(event);
    }
}
