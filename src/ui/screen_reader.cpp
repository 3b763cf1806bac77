#include "ui/screen_reader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// A text box's own focus-in handling, held back until Qt has told of the focus.
class held_focus_in : public QFocusEvent {
   public:
    explicit held_focus_in(Qt::FocusReason reason) : QFocusEvent(QEvent::FocusIn, reason) {}
};

// Only while a screen reader listens: without one, a text box takes its focus as always.
class focus_told_first : public QObject {
   public:
    using QObject::QObject;

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive()) return false;
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // A held focus-in is for the box only while it still has the focus.
            if (dynamic_cast<held_focus_in*>(event)) return !box->hasFocus();
            QCoreApplication::postEvent(box, new held_focus_in(static_cast<QFocusEvent*>(event)->reason()));
            return true;
        }
        if (auto* list = qobject_cast<QAbstractItemView*>(watched))
            QMetaObject::invokeMethod(
                list, [list] { tell_of_selected_row(list); }, Qt::QueuedConnection);
        return false;
    }

   private:
    static void tell_of_selected_row(QAbstractItemView* list) {
        const QModelIndex current = list->currentIndex();
        if (list->hasFocus() && current.isValid() && list->selectionModel()->isSelected(current))
            tell_of_row(list, current.row(), QAccessible::Focus);
    }
};

}  // namespace

void tell_of_row(QAbstractItemView* view, int row, QAccessible::Event type) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface* item = list && list->tableInterface() ? list->tableInterface()->cellAt(row, 0) : nullptr;
    if (!item) return;
    QAccessibleEvent event(item, type);
    QAccessible::updateAccessibility(&event);
}

void install_screen_reader_focus() { qApp->installEventFilter(new focus_told_first(qApp)); }

void describe_by_current_text(QComboBox* box) {
    const auto describe = [box] { box->setAccessibleDescription(box->currentText()); };
    QObject::connect(box, &QComboBox::currentTextChanged, box, describe);
    describe();
}
