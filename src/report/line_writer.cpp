/*
 * Appends report text to the caller's string and tracks the column, which tab() uses to align
 * fields.
 */
#include "report/line_writer.h"

#include <cstdlib>

#include "text/utf8.h"

namespace report {

void line_writer::write(std::string_view text) {
    out_.append(text);
    for (std::size_t at = 0; at < text.size(); at += text::column_length(text, at)) ++column_;
}

void line_writer::tab(int n) {
    // tab(20) at column 25 ends the line and adds 19 blanks; at column 20 it adds nothing.
    if (column_ > n) end_line();
    if (column_ < n) write(std::string(static_cast<std::size_t>(n - column_), ' '));
}

void line_writer::write_number(long value) {
    write(value < 0 ? "-" : " ");
    write(std::to_string(std::labs(value)));
    write(" ");
}

void line_writer::end_line() {
    out_ += "\r\n";
    column_ = 1;
}

}  // namespace report
