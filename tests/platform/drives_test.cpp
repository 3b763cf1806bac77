/*
 * Checks which directory is given when the process's own working directory no longer exists.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixtures.h"

namespace {

TEST(faults, AWorkingDirectoryThatWasRemovedLeavesThePickerTheRoot) {
    fixtures::temp_dir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directory(dir / "gone");
    std::filesystem::current_path(dir / "gone");
    // The process still stands in the removed directory, so neither its path nor a relative name
    // can be resolved.
    std::filesystem::remove(dir / "gone");
    EXPECT_EQ(platform::working_directory(), "/");
    EXPECT_EQ(platform::nearest_directory("relative/name", "/fallback"), "/fallback");
    std::filesystem::current_path(previous);
}

}  // namespace
