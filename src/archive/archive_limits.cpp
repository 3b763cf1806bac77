/*
 * Words the refusals for oversized images and memory demands; "dictionary" gives "its dictionary
 * is larger than 64 MiB, which no SNES image needs".
 */
#include "archive/archive_limits.h"

namespace archives {

std::string image_too_large() { return "larger than " + std::string(largest_image_words) + ", which no SNES image is"; }

std::string asks_too_much_memory(std::string_view what) {
    return "its " + std::string(what) + " is larger than " + std::string(largest_image_words) +
           ", which no SNES image needs";
}

}  // namespace archives
