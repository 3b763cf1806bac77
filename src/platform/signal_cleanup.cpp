#include "platform/signal_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t slots = 8;
constexpr std::size_t no_slot = slots;

// A slot is claimed by one owner, then its path is written, then it is marked ready for the
// handlers, which may run at any moment and read only ready slots; it is freed in the other
// order.
std::array<std::array<char, PATH_MAX>, slots> paths{};
std::array<std::atomic<bool>, slots> claimed{};
std::array<std::atomic<bool>, slots> ready{};

extern "C" void remove_and_end(int signal_number) {
    for (std::size_t slot = 0; slot < slots; ++slot)
        if (ready[slot].load(std::memory_order_acquire)) ::unlink(paths[slot].data());
    // The handler was installed to run once: the signal's own action now ends the process.
    ::raise(signal_number);
}

}  // namespace

void remove_temporaries_on_fatal_signals() {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = remove_and_end;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        ::sigaction(signal_number, &action, nullptr);
    }
}

signal_cleanup::signal_cleanup(const std::string& path) : slot_(no_slot) {
    if (path.size() >= PATH_MAX) return;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        bool free = false;
        if (!claimed[slot].compare_exchange_strong(free, true, std::memory_order_acquire)) continue;
        std::memcpy(paths[slot].data(), path.c_str(), path.size() + 1);
        ready[slot].store(true, std::memory_order_release);
        slot_ = slot;
        return;
    }
}

signal_cleanup::~signal_cleanup() {
    if (slot_ == no_slot) return;
    ready[slot_].store(false, std::memory_order_release);
    claimed[slot_].store(false, std::memory_order_release);
}

}  // namespace platform
