#include "ui/screen_reader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <functional>
#include <map>
#include <memory>

namespace {

// A text box's own focus-in handling, held back until Qt has told of the focus.
class held_focus_in : public QFocusEvent {
   public:
    explicit held_focus_in(Qt::FocusReason reason) : QFocusEvent(QEvent::FocusIn, reason) {}
};

// Only while a screen reader listens: without one, a text box takes its focus as always. What is
// typed into a box before its held focus-in comes (keys sent at full speed after Tab) waits for
// it, so that the box selects its text first and then takes every key in order.
class focus_told_first : public QObject {
   public:
    explicit focus_told_first(std::function<bool()> listening) : listening_(std::move(listening)) {}

   protected:
    // Only a focus-in, or what may come to a box whose focus-in is held, is asked about: asking
    // whether a screen reader listens starts the accessibility bridge, whose own start must not
    // come through here.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn && !(!held_.empty() && follows_focus_in(event->type()))) return false;
        if (!listening_()) return false;
        if (auto* box = qobject_cast<QLineEdit*>(watched)) return hold_focus_in(box, event);
        if (event->type() == QEvent::FocusIn)
            if (auto* list = qobject_cast<QAbstractItemView*>(watched))
                QMetaObject::invokeMethod(
                    list, [list] { tell_of_current_row(list); }, Qt::QueuedConnection);
        return false;
    }

   private:
    static bool follows_focus_in(QEvent::Type type) {
        return type == QEvent::FocusOut || type == QEvent::ShortcutOverride || type == QEvent::KeyPress ||
               type == QEvent::InputMethod;
    }

    // Whether the box's event is held back.
    bool hold_focus_in(QLineEdit* box, QEvent* event) {
        switch (event->type()) {
            case QEvent::FocusIn:
                // A held focus-in is for the box once, while it still has the focus.
                if (dynamic_cast<held_focus_in*>(event)) return held_.erase(box) == 0 || !box->hasFocus();
                held_[box] = static_cast<QFocusEvent*>(event)->reason();
                QCoreApplication::postEvent(box, new held_focus_in(held_[box]));
                return true;
            case QEvent::FocusOut:
                held_.erase(box);
                return false;
            default:
                if (const auto held = held_.find(box); held != held_.end()) {
                    held_focus_in focus_in(held->second);
                    QCoreApplication::sendEvent(box, &focus_in);
                }
                return false;
        }
    }

    // The entry the list outlines, selected or not: what a sighted user sees on arriving.
    static void tell_of_current_row(QAbstractItemView* list) {
        const QModelIndex current = list->currentIndex();
        if (list->hasFocus() && current.isValid()) tell_of_row(list, current.row(), QAccessible::Focus);
    }

    std::function<bool()> listening_;
    std::map<QLineEdit*, Qt::FocusReason> held_;  // boxes whose focus-in is held back, with its reason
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

std::unique_ptr<QObject> screen_reader_focus(std::function<bool()> listening) {
    return std::make_unique<focus_told_first>(std::move(listening));
}

void install_screen_reader_focus() {
    QObject* filter = screen_reader_focus(&QAccessible::isActive).release();
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

void describe_by_current_text(QComboBox* box) {
    const auto describe = [box] { box->setAccessibleDescription(box->currentText()); };
    QObject::connect(box, &QComboBox::currentTextChanged, box, describe);
    describe();
    // A closed box changed by the arrow keys tells of it only as a change of its name or
    // description, which screen readers take as noise; its entry taking the focus is heard.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box](int index) {
        if (box->hasFocus() && !box->view()->isVisible() && index >= 0)
            tell_of_row(box->view(), index, QAccessible::Focus);
    });
}
