/*
 * Builds a dump list from files in two passes. Worker threads first turn each file into a game of
 * names, sizes and digests, and the games are gathered in the order of the files into one list,
 * beside the positions where their ROMs begin. The second pass walks that list and writes the XML
 * game by game. Trouble with a file, an entry or a name is noted in the result and the rest goes
 * on, so the XML is completed in any case.
 */
#include "collection/folder_dat.h"

#include <optional>
#include <thread>

#include "archive/archive_limits.h"
#include "archive/archive_reader.h"
#include "collection/companions.h"
#include "dat/dat_file.h"
#include "dat/logiqx_writer.h"
#include "digest/dump_digest.h"
#include "parallel/ordered_parallel.h"
#include "platform/mapped_file.h"
#include "platform/path.h"

namespace collection {

namespace {

// Holds no file contents, so a game that waits for its turn costs little memory however large its
// images are.
struct dumped_rom {
    std::string name;
    std::uint64_t size = 0;
    digest::dump_digests digests;
};

// One file as a game of the list, or why it could not be read.
struct dumped_game {
    std::string name;
    std::vector<dumped_rom> roms;
    // Each is a path, or path:entry for something inside an archive, with why. An archive can have
    // these and ROMs as well.
    std::vector<std::pair<std::string, platform::Status>> unreadable;
};

// Far past any image: only a file larger than this is refused.
constexpr std::uint64_t largest_file = std::uint64_t{4} << 30;

digest::dump_digests digests_of(std::string_view bytes) {
    digest::dump_digest digest;
    digest.add(bytes);
    return digest.finish();
}

// Takes the file as it lies on disk: nothing is stripped before the digests are made. On failure
// the game has a reason but no ROMs, which keeps it out of the list.
dumped_game dump_loose(const std::string& path) {
    const std::string name = platform::split_path(path).name;
    dumped_game game{std::string(image_stem(name)), {}, {}};
    const platform::mapped_file file(path, largest_file, "larger than 4 GiB");
    if (!file.status()) {
        game.unreadable.emplace_back(path, file.status());
        return game;
    }
    game.roms.push_back({name, file.bytes().size(), digests_of(file.bytes())});
    return game;
}

// Reads one entry at a time into memory and drops its bytes once they are digested. The entries
// read before a failure stay in the game.
dumped_game dump_archive(const std::string& path, bool all) {
    dumped_game game{std::string(image_stem(platform::split_path(path).name)), {}, {}};
    const platform::Status read = archives::for_each_entry(
        path, archives::images_of(all),
        [&](const std::string& entry, std::uint64_t size, archive* reader) {
            std::string bytes;
            if (const platform::Status got = archives::read_entry(reader, size, bytes); !got) {
                game.unreadable.emplace_back(path + ":" + entry, got);
                return false;
            }
            // The size written is that of the bytes that were read, the same ones the digests
            // cover.
            game.roms.push_back({entry, bytes.size(), digests_of(bytes)});
            return true;
        },
        [&](const std::string& entry, const platform::Status& refused) {
            game.unreadable.emplace_back(path + ":" + entry, refused);
        });
    // Trouble with the archive as a whole is told under its path alone, without an entry.
    if (!read) game.unreadable.emplace_back(path, read);
    return game;
}

// Adds a game and its roms to the list the XML is written from.
platform::Status add_game(dat::dat_list& list, const dumped_game& game) {
    if (platform::Status added = list.add_game(game.name, {}); !added) return added;
    for (const dumped_rom& rom : game.roms) {
        const std::string size = std::to_string(rom.size);
        dat::dat_rom_fields fields{rom.name, size, rom.digests.crc32, rom.digests.sha1, rom.digests.md5, {}};
        if (platform::Status added = list.add_rom(fields); !added) return added;
    }
    return {};
}

}  // namespace

folder_dat dat_of_files(const std::vector<std::string>& files, bool all, std::string_view name,
                        std::string_view version,
                        const std::function<void(std::size_t done, std::size_t total)>& progress) {
    folder_dat written;
    dat::dat_list list;
    std::vector<std::size_t> first_roms;
    // hardware_concurrency gives 0 where the number is not known, and at least one thread is
    // needed.
    const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
    written.failure =
        parallel::ordered_parallel<dumped_game>(
            files.size(), threads,
            [&](std::size_t i) {
                // Runs on the worker threads, so it only reads what is shared and returns all it
                // finds in the game.
                return archives::is_archive_name(files[i]) ? dump_archive(files[i], all) : dump_loose(files[i]);
            },
            [&](std::size_t i, dumped_game& game) {
                // The list and the result are changed here without a lock, which relies on the
                // games being handed over one at a time. Progress relies on their order as well,
                // since i + 1 is told as the number done.
                for (auto& unreadable : game.unreadable) written.unreadable.push_back(std::move(unreadable));
                if (!game.roms.empty()) {
                    first_roms.push_back(list.roms().size());
                    if (platform::Status added = add_game(list, game); !added) {
                        first_roms.pop_back();
                        written.left_out.push_back(files[i] + ": " + added.reason());
                    }
                }
                // Called for unreadable files too, so the count reaches the total. An empty
                // function would throw here.
                progress(i + 1, files.size());
                return true;
            })
            .failure;
    // Name and version are checked apart: where one cannot be written, its default is used and the
    // other is kept.
    const std::optional<std::string> header_name = dat::xml_text(name), header_version = dat::xml_text(version);
    if (!header_name || !header_version)
        written.left_out.push_back("the header: XML 1.0 cannot hold its name or version");
    written.xml = dat::logiqx_start(header_name.value_or("yakrotool"), header_version.value_or(""));
    // Closes the last game's range. Games of 1 and 3 ROMs give 0, 1, 4, so the second game is the
    // span of 3 that starts at 1. Without this entry the last game would have no end to read.
    first_roms.push_back(list.roms().size());
    for (std::size_t game = 0; game < list.game_count(); ++game) {
        const std::span<const dat::dat_rom> roms =
            std::span(list.roms()).subspan(first_roms[game], first_roms[game + 1] - first_roms[game]);
        // One name that XML cannot hold leaves out the whole game, not just the ROM that bears it.
        if (const std::optional<std::string> xml = dat::logiqx_game(list, game, roms))
            written.xml += *xml;
        else
            written.left_out.push_back("the game '" + std::string(list.game(game)) +
                                       "': XML 1.0 cannot hold a name of it");
    }
    written.xml += dat::logiqx_end;
    return written;
}

}  // namespace collection
