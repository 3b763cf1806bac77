#pragma once

#include "archive/archive_entries.h"
#include "archive/seven_zip_header.h"
#include "platform/regular_file.h"

namespace archives {

// Reads the wanted entries of the 7z archive open as file, whose header was judged as blocks: the
// entries as the archive reader lists them are first checked against that header, then read in
// order, each block unpacked only where it may be.
platform::Status read_seven_zip_entries(const platform::regular_file& file, const seven_zip_header& blocks,
                                        const wanted_entries& wanted, const take_entry& take,
                                        const refuse_entry& refuse);

}  // namespace archives
