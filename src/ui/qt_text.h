#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <string>

class QLineEdit;

// Text crosses the window boundary here: the core's 8-bit text in the locale's encoding.
QString to_qt(const std::string& text);
std::string from_qt(const QString& text);

// Bytes as Qt carries them in an item's data or a property: unchanged, whatever their encoding.
QByteArray to_bytes(const std::string& bytes);
std::string from_bytes(const QVariant& data);

// A text box set from bytes (a path from the file system) shows them as text and gives the
// same bytes back until its text changes, so that a name that is not valid UTF-8 survives the
// trip through the box; after an edit the box gives its text in the locale's encoding.
void set_text_bytes(QLineEdit* box, const std::string& bytes);
std::string text_bytes(const QLineEdit* box);

// A ROM title as a label shows it: each byte the Latin-1 character of its code. A NUL ends the
// shown text, since the label holds the title as a C string.
QString title_to_qt(const std::string& title);

// CR LF and lone CR as the line breaks a Qt label shows.
QString with_line_breaks(const std::string& text);
