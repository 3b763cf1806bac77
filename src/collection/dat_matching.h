#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dat/dat_file.h"
#include "digest/verify_file.h"
#include "platform/status.h"

namespace collection {

// The base name of a path as a dump list or a file system gives it: a list may separate folders
// with backslashes.
std::string_view listed_base_name(std::string_view path);

// What a list's row matched: the image, or the whole file, copier header included, as older
// lists give it.
enum class matched_part { image, file };

// Its word in the tool's output.
const char* part_word(matched_part part);

// An image's rows in the dump lists, the first of each list that names it, in the lists' order, each
// with what of it matched. A list that knows the file as it is counts it so whatever the order of
// the lists: the image counts only in a list that does not know the whole file. rom is the first
// list's that knows the file as it is, else the first list's.
struct dat_match {
    std::vector<const dat::dat_rom*> roms;
    std::vector<matched_part> matched_by;  // for each of roms
    const dat::dat_rom* rom = nullptr;
    std::optional<matched_part> matched;  // rom's
};

dat_match find_match(const dat::dat_list& dats, const digest::image_report& image);

// Whether the list knows the image without the copier header that the file has: given the list's
// name as it is, the file would not be the list's.
bool keeps_extra_header(const dat_match& match, const digest::image_report& image);
// Whether the file as it is, header and all, is the ROM that match.matched_by[index] tells of.
bool matched_as_file_is(const dat_match& match, std::size_t index, const digest::image_report& image);

// Whether an image has the base name that the list gives its ROM: the file's, or an archive
// entry's.
bool named_as_listed(const std::string& file, const std::optional<std::string>& entry, std::string_view listed);

// Reads the dump lists into dats, each file once however often it is named, and stops at the first
// that cannot be read. Where the run has its process to itself (limit_memory), the process's memory
// is limited from the first list on: the program's own needs, and what each list may take as it
// comes, so that a list built to take more is refused.
platform::Status load_dats(const std::vector<std::string>& lists, dat::dat_list& dats, bool limit_memory);

// An empty --dat is a usage error, not a file that cannot be read.
bool has_empty_list(const std::vector<std::string>& lists);

}  // namespace collection
