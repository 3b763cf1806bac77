// What the user meets when the settings file is not as it should be: the loader neither crashes
// nor loses the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/profile.h"
#include "settings/settings.h"
#include "support/fixtures.h"

namespace {

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;

// One way to spoil the settings file. The function make receives the loader's directory and the
// path of the file, and runs before the load; save_succeeds tells whether a later save can still
// get through.
struct settings_fault {
    const char* name;
    std::function<void(const std::string& dir, const std::string& inifile)> make;
    bool save_succeeds;
};

TEST(faults, SettingsFilesNeitherCrashTheLoaderNorLoseTheOldFile) {
    const settings_fault faults[] = {
        {"a read-only file",
         [](const std::string&, const std::string& ini) {
             write_file(ini, "[yakroLOAD]\r\nfrate=4\r\n");
             ::chmod(ini.c_str(), 0444);
         },
         false},
        {"a read-only directory",
         [](const std::string& d, const std::string& ini) {
             write_file(ini, "[yakroLOAD]\r\nfrate=4\r\n");
             ::chmod(d.c_str(), 0555);
         },
         false},
        {"a directory in place of the file",
         [](const std::string&, const std::string& ini) { std::filesystem::create_directory(ini); }, false},
        {"random bytes",
         [](const std::string&, const std::string& ini) {
             std::string bytes;
             // A multiplicative hash gives bytes that look random but are the same in each run, so
             // a failure can be repeated. For i = 1 the product is 0x9E3779B1 and its top byte
             // 0x9E.
             for (unsigned i = 0; i < 70000; ++i) bytes += static_cast<char>((i * 2654435761u) >> 24);
             write_file(ini, bytes);
             ::chmod(ini.c_str(), 0666);
         },
         true},
    };
    for (const auto& fault : faults) {
        // The loader's directory lies one level below the temporary one, so a fault can lock it
        // without locking the outer one. The destructor of temp_dir restores the outer mode alone,
        // which is why the inner one is reset at the end of each round.
        fixtures::temp_dir top;
        const std::string dir = top / "loader";
        std::filesystem::create_directory(dir);
        ::chmod(top.path().c_str(), 0755);
        ::chmod(dir.c_str(), 0777);
        const std::string inifile = settings::ini_file_for(dir);
        fault.make(dir, inifile);
        // The directory case has no bytes to read, so its text stays empty and the comparison
        // below leaves it out.
        const std::string before = std::filesystem::is_regular_file(inifile) ? read_file(inifile) : "";
        // The check may run in a child process, where a failed EXPECT would not reach this test's
        // result. It therefore returns its complaint as text, empty meaning success, and the
        // explicit function type selects the overload that carries text back.
        const std::string problem = fixtures::as_unprivileged(std::function<std::string()>([&]() -> std::string {
            settings::choices values = settings::loadini(inifile, dir);
            if (values.frate < 1 || values.frate > 9) return "frame rate " + std::to_string(values.frate);
            // None of the faults stores a games directory that exists, so the loader's own
            // directory has to come back.
            if (values.gamesdir != dir) return "games directory " + values.gamesdir;
            values.txtextra = "changed";
            const platform::Status saved = settings::saveini(values, inifile).status;
            if (saved.ok() != fault.save_succeeds)
                return "the save said " + (saved.ok() ? std::string("done") : saved.reason());
            if (!saved.ok() && saved.reason().empty()) return "a failure without a reason";
            return {};
        }));
        EXPECT_EQ(problem, "") << fault.name;
        // A save that went through has changed the file on purpose, so the old bytes are compared
        // just for the failed ones.
        if (!fault.save_succeeds && std::filesystem::is_regular_file(inifile)) {
            EXPECT_EQ(read_file(inifile), before) << fault.name;
        }
        ::chmod(dir.c_str(), 0755);
    }
}

TEST(faults, ASaveCutShortLeavesTheOldFileWhole) {
    fixtures::temp_dir dir;
    const std::string inifile = settings::ini_file_for(dir.path());
    write_file(inifile, "[yakroLOAD]\r\nfrate=4\r\n");
    settings::choices values = settings::loadini(inifile, dir.path());
    values.txtextra = std::string(200, 'x');
    platform::Status result;
    // The old file's 22 bytes fit under the limit, but the 200 characters of txtextra alone exceed
    // it, so the write breaks off partway through the new text.
    fixtures::with_file_size_limit(100, [&] { result = settings::saveini(values, inifile).status; });
    EXPECT_FALSE(result);
    const std::string after = read_file(inifile);
    EXPECT_TRUE(after.starts_with("[yakroLOAD]\r\nfrate=4\r\n")) << after;
    EXPECT_EQ(after.find("txtextra=x"), std::string::npos);
    // The aborted save must also clean up after itself: no name in the directory may contain
    // ".tmp".
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
