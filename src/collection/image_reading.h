#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "digest/verify_file.h"
#include "rom/header_probe.h"

namespace collection {

// The loader's four probes, or with detect the scoring of places.
const loadermod::header_locator& locator_of(bool detect);

// Once its dump lists are in memory, a run that reads archives allows itself a GiB more, and what
// each reader's archive may take: what the checks on archives let through fits well within, and
// what they missed fails with a message instead of exhausting the machine.
void limit_memory(unsigned readers);

// A file, or an entry inside an archive as ARCHIVE:ENTRY.
std::string entry_path(const std::string& file, const std::optional<std::string>& entry);

// One finding of verify: an image with its entry inside an archive, or (without an entry) a file's
// image or the failure that stopped an archive.
using verify_finding = std::pair<std::optional<std::string>, digest::image_report>;

// Reads the files on several threads, which hand what they find to be shown in the files' order:
// an archive's findings come as its entries are read, once the files before it are shown, rather
// than when the whole archive is; progress is told the files shown so far. Where the run has its
// process to itself (limit_memory), the process's memory is limited for the readers. A failure
// of the readers themselves (no thread could start) ends the reading, and is returned.
platform::Status read_in_order(const std::vector<std::string>& files, bool all,
                               const loadermod::header_locator& locator, bool limit_memory,
                               const std::function<void(std::size_t shown, std::size_t total)>& progress,
                               const std::function<void(const std::string& file, const verify_finding&)>& show);

}  // namespace collection
