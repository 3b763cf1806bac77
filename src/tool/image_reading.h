#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "digest/verify_file.h"
#include "rom/header_probe.h"
#include "tool/progress_line.h"
#include "tool/run_setting.h"

namespace tool {

// The loader's four probes, or with detect the scoring of places.
const loadermod::header_locator& locator_of(bool detect);

// Once its dump lists are in memory, a run that reads archives allows itself a GiB more, and what
// each reader's archive may take: what the checks on archives let through fits well within, and
// what they missed fails with a message instead of exhausting the machine.
void limit_memory(unsigned readers);

// One finding of verify: an image with its entry inside an archive, or (without an entry) a file's
// image or the failure that stopped an archive.
using verify_finding = std::pair<std::optional<std::string>, digest::image_report>;

// Reads the files on several threads, which hand what they find to be shown in the files' order:
// an archive's findings come as its entries are read, once the files before it are shown, rather
// than when the whole archive is. A progress line counts the files shown, on a terminal that does
// not show the findings themselves; show clears it before it writes to err.
void read_in_order(const std::vector<std::string>& files, bool all, const loadermod::header_locator& locator,
                   const run_setting& setting, progress_line& progress,
                   const std::function<void(const std::string& file, const verify_finding&)>& show);

// Progress is shown on a terminal only where the findings go elsewhere.
bool shows_progress(const run_setting& setting);

}  // namespace tool
