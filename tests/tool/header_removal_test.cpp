// Writing an image without its copier header touches the collector's only copy: whatever cuts
// the run off, a rerun finishes it, and no byte of an image, saved game or companion is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "archive/hand_built_archives.h"
#include "support/fixtures.h"
#include "support/headered_games.h"
#include "tool/tool_run.h"

namespace {

using fixtures::headered_games;
using fixtures::read_file;
using fixtures::write_file;

// A process id that no process has: a child's that has ended.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Each state a run may be cut off in, made as that run leaves it; a rerun finishes each.
TEST(header_removal, ARunCutOffAtEachStepIsFinishedByARerun) {
    const std::string image = headered_games::image(0);
    const auto move = [](const headered_games& g, const std::string& from, const std::string& to) {
        std::filesystem::rename(g.dir / from, g.dir / to);
    };
    const struct {
        const char* step;
        std::function<void(const headered_games&)> cut_off;
    } steps[] = {
        {"killed by the file-size limit while writing",
         [](const headered_games& g) {
             const tool_run::process_end end = tool_run::run_program(g.apply_arguments(), [] {
                 const rlimit small{40000, 40000};
                 ::setrlimit(RLIMIT_FSIZE, &small);
             });
             ASSERT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGXFSZ) << end.err;
             ASSERT_TRUE(std::filesystem::exists(g.dir / "game0.smc"));
             ASSERT_FALSE(std::filesystem::exists(g.dir / headered_games::new_name(0, ".sfc")));
         }},
        {"a half-written temporary file of a killed run",
         [&](const headered_games& g) {
             write_file(g.dir / (".Game 0 (World).sfc." + std::to_string(ended_process()) + "-0.tmp"),
                        image.substr(0, 1000));
         }},
        {"the image written, nothing followed",
         [&](const headered_games& g) { write_file(g.dir / headered_games::new_name(0, ".sfc"), image); }},
        {"the image written, its saved game followed",
         [&](const headered_games& g) {
             write_file(g.dir / headered_games::new_name(0, ".sfc"), image);
             move(g, "GAME0.SRM", headered_games::new_name(0, ".srm"));
         }},
        {"everything followed, the old file not yet removed",
         [&](const headered_games& g) {
             write_file(g.dir / headered_games::new_name(0, ".sfc"), image);
             move(g, "GAME0.SRM", headered_games::new_name(0, ".srm"));
             move(g, "game0.msu", headered_games::new_name(0, ".msu"));
         }},
    };
    for (const auto& [step, cut_off] : steps) {
        SCOPED_TRACE(step);
        headered_games g(1);
        cut_off(g);
        const tool_run::run rerun = tool_run::yakrotool(g.apply_arguments());
        EXPECT_EQ(rerun.code, 0) << rerun.err;
        g.expect_finished();
    }
}

// Killed at random moments, by SIGKILL (nothing can clean up) or SIGTERM (the temporary file is
// removed), the run leaves what a later run finishes; no image, save or companion is lost.
TEST(header_removal, KilledAtRandomMomentsOverManyImagesTheRunsFinish) {
    std::mt19937 random(20261214);
    for (const int signal_number : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal_number == SIGKILL ? "SIGKILL" : "SIGTERM");
        headered_games g(250);
        for (int cut = 0; cut < 6; ++cut) {
            tool_run::cut_off_at_random(g.apply_arguments(), signal_number, random, std::chrono::microseconds(150000));
            if (signal_number != SIGTERM) continue;
            for (const auto& entry : std::filesystem::directory_iterator(g.dir.path()))
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << " outlived SIGTERM";
        }
        const tool_run::run last = tool_run::yakrotool(g.apply_arguments());
        EXPECT_EQ(last.code, 0) << last.err;
        g.expect_finished();
    }
}

// The image written anew keeps the old file's permission bits but setuid, setgid and sticky, and
// its owner and group where the process may give them.
TEST(header_removal, TheWrittenImageTakesNoPrivilegeBits) {
    headered_games g(1);
    ASSERT_EQ(::chmod((g.dir / "game0.smc").c_str(), 07755), 0);
    const bool privileged = ::geteuid() == 0;
    if (privileged) {
        ASSERT_EQ(::chown((g.dir / "game0.smc").c_str(), 4321, 4322), 0);
        ASSERT_EQ(::chmod((g.dir / "game0.smc").c_str(), 07755), 0);
    }
    EXPECT_EQ(tool_run::yakrotool(g.apply_arguments()).code, 0);
    struct stat written {};
    ASSERT_EQ(::stat((g.dir / headered_games::new_name(0, ".sfc")).c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0755u);
    if (privileged) {
        EXPECT_EQ(written.st_uid, 4321u);
        EXPECT_EQ(written.st_gid, 4322u);
    }
}

// A headered image that has its list's name already is written without its header in place.
TEST(header_removal, AnImageAlreadyUnderItsListNameLosesItsHeaderInPlace) {
    headered_games g(1);
    std::filesystem::rename(g.dir / "game0.smc", g.dir / "Game 0 (World).sfc");
    std::filesystem::rename(g.dir / "GAME0.SRM", g.dir / "Game 0 (World).srm");
    std::filesystem::rename(g.dir / "game0.msu", g.dir / "Game 0 (World).msu");
    const std::string renamed = g.dir / "Game 0 (World).sfc";
    const tool_run::run dry =
        tool_run::yakrotool({"rename", "--remove-headers", "--dat", g.dir / "list.dat", g.dir.path()});
    EXPECT_EQ(dry.out, renamed + "\t" + renamed + "\n");
    EXPECT_EQ(read_file(renamed).size(), headered_games::image(0).size() + 512);
    const tool_run::run applied = tool_run::yakrotool(g.apply_arguments());
    EXPECT_EQ(applied.code, 0) << applied.err;
    g.expect_finished();
    const std::string verified = tool_run::yakrotool({"verify", "--json", "--dat", g.dir / "list.dat", renamed}).out;
    EXPECT_NE(verified.find("\"named\":true"), std::string::npos) << verified;
}

}  // namespace
