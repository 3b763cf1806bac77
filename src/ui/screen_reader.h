#pragma once

#include <QAccessible>
#include <functional>
#include <memory>

class QAbstractItemView;
class QComboBox;

// What a screen reader needs of the windows that Qt does not give it on its own.

// A text box that takes the focus moves its caret and selects its text before Qt tells screen
// readers of the focus; a screen reader then takes the box as already known and says nothing of
// it. A list that takes the focus tells only of itself, not of the entry it outlines (selected
// or not), which the listener needs to hear as a sighted user sees it. Once installed, a text box
// handles its focus only after the focus has been told, and a list tells of its current entry
// after itself.
void install_screen_reader_focus();
// The application's event filter that does so, asking listening whether a screen reader listens.
std::unique_ptr<QObject> screen_reader_focus(std::function<bool()> listening);

// Tells a screen reader about one row of a list.
void tell_of_row(QAbstractItemView* view, int row, QAccessible::Event type);

// A screen reader says a combo box's label in place of its name, which is its current text; the
// text is lost but for the description, which this keeps equal to it. The new entry of a closed
// box changed by keys is told as taking the focus, so that it is heard.
void describe_by_current_text(QComboBox* box);
