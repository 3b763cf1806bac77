#pragma once

#include <cstdint>

namespace platform {

// Whether this build can limit its data memory: under sanitizers, whose own memory counts as
// data, nothing is limited.
bool data_memory_can_be_limited();

// Limits the process's data memory (its heap and private writable mappings) to what it uses now
// and extra bytes more, so that a case the checks on its input missed ends in an allocation
// failure that is told, not in a machine out of memory. A limit is never raised past the one
// the process was started with. Returns whether the limit was set.
bool limit_data_memory(std::uint64_t extra);

// A data-memory limit that grows with the work taken on: it starts at what is in use and a spare
// for the program's own needs, and each allow() raises it by what one more piece of work may
// take, so that the limit holds from the first piece on.
class data_memory_budget {
   public:
    explicit data_memory_budget(std::uint64_t spare);
    void allow(std::uint64_t bytes);

   private:
    std::uint64_t limit_ = 0;  // 0: no limit could be set
};

}  // namespace platform
