#pragma once

#include <QString>
#include <string>

// Text crosses the window boundary here: the core's 8-bit text in the locale's encoding.
QString toqt(const std::string& text);
std::string fromqt(const QString& text);

// A ROM title as a label shows it: each byte the Latin-1 character of its code, cut at the
// first NUL as the label of the original cuts it.
QString titletoqt(const std::string& title);

// CR LF and lone CR as the line breaks a Qt label shows.
QString withlinebreaks(const std::string& text);
