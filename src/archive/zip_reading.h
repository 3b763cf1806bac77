#pragma once

#include "archive/archive_entries.h"
#include "platform/regular_file.h"

namespace archives {

// Reads a zip archive's entries in one pass. With its directory, passing over an entry or the
// rest of one seeks past it; a damaged zip without a directory can only be read on in its
// stream.
platform::Status read_zip_entries(const platform::regular_file& file, const wanted_entries& wanted,
                                  const take_entry& take, const refuse_entry& refuse);

}  // namespace archives
