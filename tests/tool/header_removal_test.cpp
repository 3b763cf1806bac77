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
#include <map>
#include <random>
#include <thread>

#include "archive/hand_built_archives.h"
#include "renaming/image_move.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;

// Headered images game0.smc... with a saved game and MSU-1 data each, and a list that knows them
// without their headers as "Game N (World).sfc".
struct headered_games {
    fixtures::temp_dir dir;
    std::size_t count;
    explicit headered_games(std::size_t n) : count(n) {
        std::string list;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string image = this->image(i);
            write_file(dir / old_name(i), std::string(512, '\x01') + image);
            write_file(dir / ("GAME" + std::to_string(i) + ".SRM"), save(i));
            write_file(dir / ("game" + std::to_string(i) + ".msu"), msu(i));
            list += "game ( name \"Game " + std::to_string(i) + "\" rom ( name \"" + new_name(i, ".sfc") + "\" size " +
                    std::to_string(image.size()) + " crc " + hand_built::crc32_hex(image) + " ) )\n";
        }
        write_file(dir / "list.dat", list);
    }
    static std::string old_name(std::size_t i) { return "game" + std::to_string(i) + ".smc"; }
    static std::string new_name(std::size_t i, const std::string& extension) {
        return "Game " + std::to_string(i) + " (World)" + extension;
    }
    static std::string image(std::size_t i) { return rom_image{.title = "GAME " + std::to_string(i)}.bytes(); }
    static std::string save(std::size_t i) { return "save " + std::to_string(i); }
    static std::string msu(std::size_t i) { return "msu " + std::to_string(i); }

    std::vector<std::string> apply_arguments() const {
        return {"rename", "--apply", "--remove-headers", "--dat", dir / "list.dat", dir.path()};
    }

    // Every image under its list's name with the list's bytes, its saved game and companion beside
    // it, and no other file.
    void expect_finished() const {
        std::map<std::string, std::string> expected{{"list.dat", read_file(dir / "list.dat")}}, found;
        for (std::size_t i = 0; i < count; ++i) {
            expected[new_name(i, ".sfc")] = image(i);
            expected[new_name(i, ".srm")] = save(i);
            expected[new_name(i, ".msu")] = msu(i);
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found[entry.path().filename()] = read_file(entry.path());
        EXPECT_EQ(found.size(), expected.size());
        for (const auto& [name, bytes] : expected) {
            const auto at = found.find(name);
            if (at == found.end())
                ADD_FAILURE() << name << " is missing";
            else
                EXPECT_TRUE(at->second == bytes) << name << " does not hold its bytes";
        }
        for (const auto& [name, bytes] : found)
            if (!expected.count(name)) ADD_FAILURE() << name << " is left over";
    }
};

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

renaming::image_move header_removal_of_game0(const headered_games& g) {
    return {g.dir.path(),
            "game0.smc",
            headered_games::new_name(0, ".sfc"),
            "GAME0.SRM",
            headered_games::new_name(0, ".srm"),
            {{"game0.msu", headered_games::new_name(0, ".msu")}},
            std::nullopt};
}

std::string sha1_of_image(const std::string& file) {
    const std::string json = tool_run::yakrotool({"verify", "--json", file}).out;
    return json.substr(json.find("\"sha1\":\"") + 8, 40);
}

// A file moved over the headered image after it was read (a backup restored) is another file: it
// is not removed, and the step is told.
TEST(header_removal, AFileMovedOverTheImageMeanwhileIsNotRemoved) {
    headered_games g(1);
    renaming::image_move step = header_removal_of_game0(g);
    step.headerless_sha1 = sha1_of_image(g.dir / "game0.smc");
    const auto restoring_a_backup = [&](const std::string& from, const std::string& to) {
        write_file(g.dir / "backup.smc", "the user's backup");
        std::filesystem::rename(g.dir / "backup.smc", g.dir / "game0.smc");
        return platform::move_without_replacing(from, to);
    };
    const renaming::move_outcome outcome = renaming::apply_move(step, restoring_a_backup);
    EXPECT_EQ(outcome.status.reason(),
              "game0.smc changed after it was read: it is left as it is; its image without the header is " +
                  headered_games::new_name(0, ".sfc"));
    EXPECT_EQ(read_file(g.dir / "game0.smc"), "the user's backup");
    EXPECT_EQ(read_file(g.dir / headered_games::new_name(0, ".sfc")), headered_games::image(0));
    EXPECT_EQ(read_file(g.dir / headered_games::new_name(0, ".srm")), headered_games::save(0));
}

// The companion cannot follow, and the saved game cannot go back (a full disk): the save is
// named, and the image stays beside it, by a plain renaming and by header removal alike.
TEST(header_removal, AFailedWayBackIsToldAndNoSaveIsLeftBesideNoImage) {
    for (const bool remove_header : {false, true}) {
        SCOPED_TRACE(remove_header ? "header removal" : "renaming");
        headered_games g(1);
        renaming::image_move step = header_removal_of_game0(g);
        if (remove_header) step.headerless_sha1 = sha1_of_image(g.dir / "game0.smc");
        const auto full_disk = [](const std::string& from, const std::string& to) {
            if (from.ends_with(".msu") || from.ends_with(".srm")) return platform::Status::from_errno(ENOSPC);
            return platform::move_without_replacing(from, to);
        };
        const renaming::move_outcome outcome = renaming::apply_move(step, full_disk);
        const std::string image_now = remove_header ? "its image without the header" : "the image";
        EXPECT_EQ(outcome.status.reason(), "its companion game0.msu could not follow: No space left on device; " +
                                               image_now +
                                               " stays as Game 0 (World).sfc beside what could not go back");
        ASSERT_EQ(outcome.stranded.size(), 1u);
        EXPECT_EQ(outcome.stranded[0].first, g.dir / "Game 0 (World).srm");
        EXPECT_EQ(outcome.stranded[0].second, "could not go back to GAME0.SRM: No space left on device");
        EXPECT_EQ(read_file(g.dir / "Game 0 (World).srm"), headered_games::save(0));
        EXPECT_TRUE(std::filesystem::exists(g.dir / "Game 0 (World).sfc"));
        EXPECT_EQ(read_file(g.dir / "game0.msu"), headered_games::msu(0));
        // Header removal keeps the old file too: nothing is removed while a follower is astray.
        EXPECT_EQ(std::filesystem::exists(g.dir / "game0.smc"), remove_header);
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
