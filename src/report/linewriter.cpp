/*
 * Appends text to out_ and counts its characters in column_, from which tab() works out its
 * blanks; only endline() sets the count back, so write() must be given no line breaks.
 */
#include "report/linewriter.h"

#include <cstdlib>

#include "platform/utf8.h"

namespace report {

void linewriter::write(std::string_view text) {
    out_.append(text);
    // A column holds a character: UTF-8 continuation bytes take none.
    for (char c : text)
        if (!platform::iscontinuationbyte(c)) ++column_;
}

void linewriter::tab(int n) {
    if (column_ > n) endline();
    if (column_ < n) write(std::string(static_cast<std::size_t>(n - column_), ' '));
}

void linewriter::writenumber(long value) {
    // The sign's place is kept for both, so 8 and -8 each take three columns.
    write(value < 0 ? "-" : " ");
    write(std::to_string(std::labs(value)));
    write(" ");
}

void linewriter::endline() {
    out_ += "\r\n";
    column_ = 1;
}

}  // namespace report
