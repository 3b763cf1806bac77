#include "platform/memory_limit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

// In a child, so that the limit ends with it: 64 MiB more than in use lets 16 MiB be had and
// 512 MiB fail as an exception, not as the machine's memory.
TEST(memory_limit, AllocationsPastTheLimitFailAsExceptions) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!platform::limit_data_memory(std::uint64_t{64} << 20)) ::_exit(3);
        // Through a pointer the compiler cannot see through, so that no allocation is left out as
        // unused, as a compiler may leave out a new whose memory nothing reads.
        void* (*volatile allocate)(std::size_t) = &::operator new;
        const auto touched = [&](std::size_t size) {
            void* memory = allocate(size);
            std::memset(memory, 1, size);
            ::operator delete(memory);
        };
        try {
            touched(std::size_t{16} << 20);
        } catch (const std::bad_alloc&) {
            ::_exit(4);
        }
        try {
            touched(std::size_t{512} << 20);
        } catch (const std::bad_alloc&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no limit is set under sanitizers";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the allocation past the limit was had; 4: the one within it failed";
}

}  // namespace
