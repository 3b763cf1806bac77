#pragma once

class QComboBox;

// What a screen reader needs of the windows that Qt does not give it on its own.

// A text box that takes the focus moves its caret and selects its text before Qt tells screen
// readers of the focus; a screen reader then takes the box as already known and says nothing of
// it. Once installed, a text box handles its focus only after the focus has been told.
void install_screen_reader_focus();

// A screen reader says a combo box's label in place of its name, which is its current text; the
// text is lost but for the description, which this keeps equal to it.
void describe_by_current_text(QComboBox* box);
