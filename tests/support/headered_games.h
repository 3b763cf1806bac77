/*
 * Builds a folder of headered images for a rename run and afterwards checks that folder file by
 * file. The constructor fills the temporary directory, apply_arguments() gives the command line
 * for the run, and expect_finished() compares what is there with what should be. Names and
 * contents are computed from the index each time, so no copy of them is kept.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/hand_built_archives.h"
#include "support/fixtures.h"

namespace fixtures {

// Headered images game0.smc... with a saved game and MSU-1 data each, and a list that knows them
// without their headers as "Game N (World).sfc".
struct headered_games {
    fixtures::temp_dir dir;
    std::size_t count;
    explicit headered_games(std::size_t n) : count(n) {
        std::string list;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string image = this->image(i);
            fixtures::write_file(dir / old_name(i), std::string(512, '\x01') + image);
            // Upper case where the image's name is lower case, so only a match without regard to
            // case pairs the two.
            fixtures::write_file(dir / ("GAME" + std::to_string(i) + ".SRM"), save(i));
            fixtures::write_file(dir / ("game" + std::to_string(i) + ".msu"), msu(i));
            // Size and CRC are of the image alone; the file written above is 512 bytes longer.
            list += "game ( name \"Game " + std::to_string(i) + "\" rom ( name \"" + new_name(i, ".sfc") + "\" size " +
                    std::to_string(image.size()) + " crc " + hand_built::crc32_hex(image) + " ) )\n";
        }
        fixtures::write_file(dir / "list.dat", list);
    }
    static std::string old_name(std::size_t i) { return "game" + std::to_string(i) + ".smc"; }
    static std::string new_name(std::size_t i, const std::string& extension) {
        return "Game " + std::to_string(i) + " (World)" + extension;
    }
    // The title alone sets one image apart from another. The bytes must come out the same at each
    // call, since expect_finished() makes them anew.
    static std::string image(std::size_t i) {
        return fixtures::rom_image{.title = "GAME " + std::to_string(i)}.bytes();
    }
    static std::string save(std::size_t i) { return "save " + std::to_string(i); }
    static std::string msu(std::size_t i) { return "msu " + std::to_string(i); }

    std::vector<std::string> apply_arguments() const {
        return {"rename", "--apply", "--remove-headers", "--dat", dir / "list.dat", dir.path()};
    }

    // Every image under its list's name with the list's bytes, its saved game and companion beside
    // it, and no other file.
    void expect_finished() const {
        // The list must still be there, but its contents are compared with themselves.
        std::map<std::string, std::string> expected{{"list.dat", fixtures::read_file(dir / "list.dat")}}, found;
        for (std::size_t i = 0; i < count; ++i) {
            expected[new_name(i, ".sfc")] = image(i);
            expected[new_name(i, ".srm")] = save(i);
            expected[new_name(i, ".msu")] = msu(i);
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found[entry.path().filename()] = fixtures::read_file(entry.path());
        // Two games make 2 * 3 + 1 = 7 files; the loops below name those at fault.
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

}  // namespace fixtures
