#include "dat/dat_sink.h"

namespace dat {

std::string quoted_value(std::string_view value) {
    constexpr std::size_t longest = 48;
    std::string text = "'";
    text.append(value.substr(0, longest));
    text.append(value.size() > longest ? "...'" : "'");
    return text;
}

}  // namespace dat
