/*
 * Checks that a Status keeps a kind, an error number and a reason, however it was made: from
 * errno, from an exception or by a named function. A helper turns the separate yes-or-no questions
 * into one kind, which a table then compares.
 */
#include "platform/status.h"

#include <gtest/gtest.h>

#include <system_error>

namespace {

using kind = platform::Status::kind;

// Asks the questions in turn and returns the first kind that answers. No question is asked for io:
// it is what remains, so a failure that answers to nothing else counts as io.
kind kind_of(const platform::Status& status) {
    if (status.ok()) return kind::ok;
    if (status.is_not_found()) return kind::not_found;
    if (status.is_denied()) return kind::denied;
    if (status.is_invalid()) return kind::invalid;
    if (status.is_corrupt()) return kind::corrupt;
    if (status.is_unsupported()) return kind::unsupported;
    if (status.is_too_large()) return kind::too_large;
    return kind::io;
}

// The number alone does not tell the kind: invalid, corrupt and unsupported all carry EINVAL.
TEST(status, EachFailureAnswersToItsKindAndKeepsItsNumber) {
    const struct {
        const char* name;
        platform::Status status;
        kind expected;
        int error;
    } cases[] = {
        {"success", platform::Status::success(), kind::ok, 0},
        {"ENOENT", platform::Status::from_errno(ENOENT), kind::not_found, ENOENT},
        {"EACCES", platform::Status::from_errno(EACCES), kind::denied, EACCES},
        {"EPERM", platform::Status::from_errno(EPERM), kind::denied, EPERM},
        {"ENOEXEC", platform::Status::from_errno(ENOEXEC), kind::unsupported, ENOEXEC},
        {"EFBIG", platform::Status::from_errno(EFBIG), kind::too_large, EFBIG},
        {"EIO", platform::Status::from_errno(EIO), kind::io, EIO},
        {"a failure numbered 0", platform::Status::failure(0, "why"), kind::io, 0},
        {"not found", platform::Status::not_found("x"), kind::not_found, ENOENT},
        {"invalid", platform::Status::invalid("x"), kind::invalid, EINVAL},
        {"corrupt", platform::Status::corrupt("x"), kind::corrupt, EINVAL},
        {"unsupported", platform::Status::unsupported("x"), kind::unsupported, EINVAL},
        {"too large", platform::Status::too_large("x"), kind::too_large, EFBIG},
        {"bad_alloc", platform::Status::from_exception(std::make_exception_ptr(std::bad_alloc())), kind::io, ENOMEM},
        {"system_error",
         platform::Status::from_exception(std::make_exception_ptr(std::system_error(ENOENT, std::generic_category()))),
         kind::not_found, ENOENT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kind_of(c.status), c.expected) << c.name;
        EXPECT_EQ(c.status.error(), c.error) << c.name;
        // Success hangs on the kind and not on the number: failure(0, "why") has error 0 and must
        // still not be ok.
        EXPECT_EQ(c.status.ok(), c.expected == kind::ok) << c.name;
    }
}

// New words replace the reason only, so a caller can put a file name in front and still ask for
// the kind.
TEST(status, OtherWordsKeepTheKindAndTheNumber) {
    const platform::Status told = platform::Status::too_large("big").with_reason("FILE: big");
    EXPECT_TRUE(told.is_too_large());
    EXPECT_EQ(told.error(), EFBIG);
    EXPECT_EQ(told.reason(), "FILE: big");
    EXPECT_EQ(platform::Status::from_errno(ENOENT).reason(), "No such file or directory");
}

}  // namespace
