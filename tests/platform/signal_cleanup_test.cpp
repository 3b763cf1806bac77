#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "support/fixtures.h"

namespace {

// A process writing a file through a replacement gets a fatal signal halfway: it ends by that
// signal, the old file stays whole and no temporary file is left beside it.
TEST(signal_cleanup, AFatalSignalDuringAWriteLeavesTheOldFileAndNoTemporary) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        fixtures::temp_dir dir;
        fixtures::write_file(dir / "list.txt", "old\r\n");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::remove_temporaries_on_fatal_signals();
            platform::file_replacement file(dir / "list.txt");
            file.write("half of a new list\r\n");
            ::raise(signal_number);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << "signal " << signal_number;
        EXPECT_EQ(fixtures::read_file(dir / "list.txt"), "old\r\n");
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"list.txt"}) << "signal " << signal_number;
    }
}

}  // namespace
