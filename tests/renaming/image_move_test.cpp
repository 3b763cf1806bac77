#include "renaming/image_move.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "digest/verify_file.h"
#include "platform/file_moves.h"
#include "support/fixtures.h"
#include "support/headered_games.h"

namespace {

using fixtures::headered_games;
using fixtures::read_file;
using fixtures::write_file;

// A saved game that cannot follow its image takes the image's new name back.
TEST(image_move, AnImageWhoseSavedGameCannotFollowKeepsItsName) {
    fixtures::temp_dir dir;
    const renaming::image_move step{dir.path(),     "game.smc", "Game (E).smc", "GAME.SRM",
                                    "Game (E).srm", {},         std::nullopt};
    fixtures::write_file(dir / "game.smc", "image");
    fixtures::write_file(dir / "GAME.SRM", "save");
    fixtures::write_file(dir / "Game (E).srm", "came meanwhile");
    const platform::Status status = renaming::apply_move(step).status;
    EXPECT_EQ(status.reason(), "its saved game GAME.SRM could not follow: File exists");
    EXPECT_EQ(fixtures::read_file(dir / "game.smc"), "image");
    EXPECT_EQ(fixtures::read_file(dir / "GAME.SRM"), "save");
    EXPECT_FALSE(std::filesystem::exists(dir / "Game (E).smc"));
    // A companion that cannot follow takes the saved game and the image back with it.
    std::filesystem::remove(dir / "Game (E).srm");
    fixtures::write_file(dir / "game.msu", "msu");
    fixtures::write_file(dir / "Game (E).msu", "came meanwhile");
    const renaming::image_move with_companion{dir.path(),  "game.smc",     "Game (E).smc",
                                              "GAME.SRM",  "Game (E).srm", {{"game.msu", "Game (E).msu"}},
                                              std::nullopt};
    EXPECT_EQ(renaming::apply_move(with_companion).status.reason(),
              "its companion game.msu could not follow: File exists");
    EXPECT_EQ(fixtures::read_file(dir / "game.smc"), "image");
    EXPECT_EQ(fixtures::read_file(dir / "GAME.SRM"), "save");
    EXPECT_EQ(fixtures::read_file(dir / "game.msu"), "msu");
    EXPECT_FALSE(std::filesystem::exists(dir / "Game (E).srm"));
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

std::string sha1_of_image(const std::string& file) { return digest::verify_file(file).digests.sha1; }

// A file moved over the headered image after it was read (a backup restored) is another file: it
// is not removed, and the step is told.
TEST(image_move, AFileMovedOverTheImageMeanwhileIsNotRemoved) {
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
TEST(image_move, AFailedWayBackIsToldAndNoSaveIsLeftBesideNoImage) {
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

}  // namespace
