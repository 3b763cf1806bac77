#pragma once

#include <cstdint>

namespace platform {

// Limits the process's data memory (its heap and private writable mappings) to what it uses now
// and extra bytes more, so that a case the checks on its input missed ends in an allocation
// failure that is told, not in a machine out of memory. Under sanitizers, whose own memory
// counts as data, nothing is limited. Returns whether the limit was set.
bool limit_data_memory(std::uint64_t extra);

}  // namespace platform
