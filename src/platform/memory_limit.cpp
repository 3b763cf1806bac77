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
    for (std::string key; status >> key;) {
        if (key == "VmData:") {
            std::uint64_t kilobytes = 0;
            if (status >> kilobytes) return kilobytes * 1024;
            return std::nullopt;
        }
        status.ignore(1 << 16, '\n');
    }
    return std::nullopt;
}

}  // namespace

bool limit_data_memory(std::uint64_t extra) {
    if (sanitized) return false;
    const std::optional<std::uint64_t> in_use = data_in_use();
    if (!in_use) return false;
    rlimit limit{};
    if (::getrlimit(RLIMIT_DATA, &limit) != 0) return false;
    const rlim_t wanted = *in_use + extra;
    // A lower limit set by the caller stays.
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= wanted) return true;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, limit.rlim_max);
    return ::setrlimit(RLIMIT_DATA, &limit) == 0;
}

}  // namespace platform
