#include "platform/signal_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {
namespace {

constexpr std::array fatal_signals{SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t slots = 8;
constexpr std::size_t no_slot = slots;

// A slot is claimed by one owner, then its path is written, then it is marked ready for the
// handlers, which may run at any moment and read only ready slots; it is freed in the other
// order.
std::array<std::array<char, PATH_MAX>, slots> paths{};
std::array<std::atomic<bool>, slots> claimed{};
std::array<std::atomic<bool>, slots> ready{};

// Set by the first handler; counts the threads creating a file meanwhile.
std::atomic<bool> ending{false};
std::atomic<int> creating{0};

extern "C" void remove_and_end(int signal_number) {
    ending.store(true);
    // A file being created on another thread is registered within one system call.
    while (creating.load() != 0) {
    }
    for (std::size_t slot = 0; slot < slots; ++slot)
        if (ready[slot].load(std::memory_order_acquire)) ::unlink(paths[slot].data());
    // The handler was installed to run once: the signal's own action now ends the process.
    ::raise(signal_number);
}

}  // namespace

void remove_temporaries_on_fatal_signals() {
    for (const int signal_number : fatal_signals) {
        struct sigaction current {};
        if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = remove_and_end;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        ::sigaction(signal_number, &action, nullptr);
    }
}

int signal_cleanup::create(const std::string& path, unsigned mode, std::optional<signal_cleanup>& registration) {
    // The handlers cannot run on this thread while it creates the file, so that they never wait for
    // it; on another thread they wait until the file is registered, or find that none is made.
    sigset_t fatal, before;
    sigemptyset(&fatal);
    for (const int signal_number : fatal_signals) sigaddset(&fatal, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &fatal, &before);
    creating.fetch_add(1);
    int fd = -1;
    if (ending.load()) {
        errno = EINTR;
    } else {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) registration.emplace(path);
    }
    creating.fetch_sub(1);
    const int error = errno;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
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
