#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/caseless_index.h"

namespace collection {

// Whether what follows an image's stem in a name makes the file one of the image's companions:
// MSU-1 data (.msu, -N.pcm) or a patch (.ips, .bps, .ups), in any letter case.
bool companion_suffix(std::string_view suffix);

// An image's name without its extension, whose companions' names begin with it.
std::string_view image_stem(std::string_view name);

// The stem of the image whose companion a file of this name would be, where its name is one.
std::optional<std::string_view> companion_stem(std::string_view name);

// The files among others that are companions of one of the images (paths) in their folder, in any
// letter case; sorted.
std::vector<std::string> companions_among(const std::vector<std::string>& others,
                                          const std::vector<std::string>& images);

// The companions of the image from in directory, each with the name it takes beside to; the
// directory's names are looked up in names, which keeps them between the images of a folder.
std::vector<std::pair<std::string, std::string>> companions_of(const std::string& directory, const std::string& from,
                                                               const std::string& to, platform::caseless_index& names);

}  // namespace collection
