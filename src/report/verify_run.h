#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "collection/dat_matching.h"
#include "collection/folder_files.h"
#include "collection/saved_games.h"
#include "collection/verify_tally.h"
#include "dat/dat_file.h"
#include "digest/verify_file.h"
#include "report/collection_report.h"

namespace report {

// One image a verify run read, with the ROM it is in the lists.
struct verified_image {
    const std::string& file;
    const std::optional<std::string>& entry;
    const digest::image_report& image;
    const collection::dat_match& match;
    bool named;  // the naming list knows the file as it is, under this name
};

// What a verify run tells as it goes, in the files' order; each is called on the run's thread.
struct verify_listener {
    std::function<void(std::size_t read, std::size_t total)> progress;
    std::function<void(const verified_image&)> image;
    std::function<void(const std::string& path, const platform::Status& why)> unreadable;
    // Each other file of the folders read, after the images: a companion of one, or no image.
    std::function<void(const std::string& path, bool companion)> other_file;
    // Each saved game that no image claims or whose size is not its image's save RAM.
    std::function<void(const collection::save_finding&)> save;
};

struct verify_options {
    bool all = false;          // every file entry of an archive, not only the games
    bool detect = false;       // the checksum judged by the header scoring finds
    bool own_process = false;  // the run may limit the process's memory
};

// Reads every file found, matches each image against the lists, and counts and reports what it
// finds, its saved games and the other files of its folders, telling each to listen; a failure
// of the readers themselves ends it, and is returned.
platform::Status verify_run(const collection::folder_files& found, const verify_options& options,
                            const dat::dat_list& dats, collection::verify_tally& tally, collection_report& report,
                            const verify_listener& listen);

}  // namespace report
