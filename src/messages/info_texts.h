#pragma once

#include <string>

namespace messages {

// The key chart: eleven lines joined by CR LF, none after the last.
std::string key_chart();

// The About text: name and version, "by", the maker's addresses and "++FREEWARE++".
std::string about();

}  // namespace messages
