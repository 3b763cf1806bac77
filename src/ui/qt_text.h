#pragma once

#include <QString>
#include <string>

// Text crosses the window boundary here: the core's 8-bit text in the locale's encoding.
QString to_qt(const std::string& text);
std::string from_qt(const QString& text);

// A ROM title as a label shows it: each byte the Latin-1 character of its code. A NUL ends the
// shown text, since the label holds the title as a C string.
QString title_to_qt(const std::string& title);

// CR LF and lone CR as the line breaks a Qt label shows.
QString with_line_breaks(const std::string& text);
