/*
 * Builds the line-bound refusals of the DAT readers and the quoted values their messages show.
 */
#include "dat/dat_sink.h"

namespace dat {

platform::Status refused_at(std::size_t line, std::string why) {
    return platform::Status::corrupt(std::move(why)).at(std::to_string(line));
}

std::string quoted_value(std::string_view value) {
    constexpr std::size_t longest = 48;
    std::string text = "'";
    // 48 bytes are shown whole; of 49, the first 48 and dots.
    text.append(value.substr(0, longest));
    text.append(value.size() > longest ? "...'" : "'");
    return text;
}

}  // namespace dat
