#pragma once

#include <string>
#include <string_view>

namespace report {

// Writes text lines ending in CR LF onto a string and keeps the current column (1-based), counting
// characters of UTF-8 text, not bytes.
class line_writer {
   public:
    explicit line_writer(std::string& out) : out_(out) {}

    void write(std::string_view text);
    // Blanks up to column n; past it, a new line and n - 1 blanks.
    void tab(int n);
    // A blank (or "-"), the decimal digits, a blank.
    void write_number(long value);
    void end_line();

    int column() const { return column_; }

   private:
    std::string& out_;
    int column_ = 1;
};

}  // namespace report
