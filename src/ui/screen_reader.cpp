#include "ui/screen_reader.h"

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
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || event->type() != QEvent::FocusIn || !QAccessible::isActive()) return false;
        // A held focus-in is for the box only while it still has the focus.
        if (dynamic_cast<held_focus_in*>(event)) return !box->hasFocus();
        QCoreApplication::postEvent(box, new held_focus_in(static_cast<QFocusEvent*>(event)->reason()));
        return true;
    }
};

}  // namespace

void install_screen_reader_focus() { qApp->installEventFilter(new focus_told_first(qApp)); }

void describe_by_current_text(QComboBox* box) {
    const auto describe = [box] { box->setAccessibleDescription(box->currentText()); };
    QObject::connect(box, &QComboBox::currentTextChanged, box, describe);
    describe();
}
