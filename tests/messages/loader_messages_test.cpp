#include "messages/loader_messages.h"

#include <gtest/gtest.h>

namespace {

// The message of a save that refused a key names the key, the file and the reason.
TEST(loader_messages, ASettingNotSavedIsNamedWithTheFileAndTheReason) {
    const platform::Status refused = platform::Status::invalid("a settings value may not hold a line break");
    EXPECT_EQ(messages::settings_not_saved("/home/me/yakroload.ini", {"smcgames"}, refused),
              "The setting smcgames could not be saved to /home/me/yakroload.ini:\r\na settings value may not hold a "
              "line break");
}

}  // namespace
