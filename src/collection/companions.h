#pragma once

#include <optional>
#include <string_view>

namespace collection {

// Whether what follows an image's stem in a name makes the file one of the image's companions:
// MSU-1 data (.msu, -N.pcm) or a patch (.ips, .bps), in any letter case.
bool companion_suffix(std::string_view suffix);

// The stem of the image whose companion a file of this name would be, where its name is one.
std::optional<std::string_view> companion_stem(std::string_view name);

}  // namespace collection
