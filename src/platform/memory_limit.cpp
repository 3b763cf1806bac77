/*
 * Caps the process's data memory by setting the soft RLIMIT_DATA to the present VmData plus an
 * allowance. limit_data_memory does so once, while data_memory_budget remembers its limit and
 * raises it with each allow(). Both go through set_data_limit, which starts from the limits found
 * before its first change.
 */
#include "platform/memory_limit.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// The data memory in use, as the kernel counts it against the limit.
std::optional<std::uint64_t> data_in_use() {
    std::ifstream status("/proc/self/status");
    // Reads the first word of each line and skips the rest until the key fits.
    for (std::string key; status >> key;) {
        if (key == "VmData:") {
            std::uint64_t kilobytes = 0;
            // The kernel reports kilobytes: 2048 becomes 2097152 bytes.
            if (status >> kilobytes) return kilobytes * 1024;
            return std::nullopt;
        }
        status.ignore(1 << 16, '\n');
    }
    return std::nullopt;
}

// The limit the process was started with, read before this process set any of its own.
std::optional<rlimit> starting_limit() {
    // Read once, since a later getrlimit would return the lowered soft limit and allow() could
    // then never raise it.
    static const std::optional<rlimit> limit = []() -> std::optional<rlimit> {
        rlimit read{};
        if (::getrlimit(RLIMIT_DATA, &read) != 0) return std::nullopt;
        return read;
    }();
    return limit;
}

bool set_data_limit(std::uint64_t wanted) {
    const std::optional<rlimit> started = starting_limit();
    if (!started) return false;
    rlimit limit = *started;
    // Only the soft limit changes; the hard one stays, so a later call may raise the soft one
    // again. Wanting 3 GiB under a starting 2 GiB gives 2 GiB.
    limit.rlim_cur = std::min<rlim_t>(wanted, started->rlim_cur);
    return ::setrlimit(RLIMIT_DATA, &limit) == 0;
}

}  // namespace

bool data_memory_can_be_limited() { return !sanitized; }

bool limit_data_memory(std::uint64_t extra) {
    if (sanitized) return false;
    const std::optional<std::uint64_t> in_use = data_in_use();
    return in_use && set_data_limit(*in_use + extra);
}

data_memory_budget::data_memory_budget(std::uint64_t spare) {
    if (sanitized) return;
    const std::optional<std::uint64_t> in_use = data_in_use();
    if (in_use && set_data_limit(*in_use + spare)) limit_ = *in_use + spare;
}

void data_memory_budget::allow(std::uint64_t bytes) {
    // Without a first limit there is nothing to raise; going on would set one of just these bytes.
    if (limit_ == 0) return;
    limit_ += bytes;
    set_data_limit(limit_);
}

}  // namespace platform
