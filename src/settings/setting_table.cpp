#include "settings/setting_table.h"

namespace settings {
namespace {

constexpr setting text(const char* key, std::string choices::*member, const char* control, bool control_sets_it) {
    return {key, key, setting_kind::text, member, nullptr, 0, 0, out_of_range::kept, control, control_sets_it};
}

constexpr setting number(const char* key, std::int16_t choices::*member, std::int16_t highest, const char* control,
                         out_of_range outside = out_of_range::zero, std::int16_t lowest = 0) {
    return {key, key, setting_kind::number, nullptr, member, lowest, highest, outside, control, true};
}

// The emulator's directory is shown in its box but set only through the picker. The games
// directory is written under "smcgames" and read under "smcgames ": the profile functions
// ignore the blank, and the two meet; the window shows it in the games list and its box.
constexpr std::array<setting, setting_count> table{{
    text("yakrodir", &choices::yakrodir, "txtyakroloc", false),
    {"warnyakro", "warnyakro", setting_kind::number, nullptr, &choices::warnyakro, -1, 0, out_of_range::kept},
    {"smcgames", "smcgames ", setting_kind::directory, &choices::gamesdir},
    text("txtextra", &choices::txtextra, "txtextra", true),
    number("int", &choices::chkint, 1, "chkint"),
    number("apu", &choices::chkapu, 1, "chkapu"),
    number("apu2", &choices::chkapu2, 1, "chkapu2"),
    number("efrate", &choices::chkefrate, 1, "chkefrate"),
    number("frate", &choices::frate, 9, "HScroll1", out_of_range::nearest, 1),
    number("filter", &choices::filter, 1, "comopt"),
    number("joy", &choices::joy, 2, "optjoy"),
    number("romt", &choices::romt, 2, "optromt"),
    number("mode", &choices::mode, 3, "optmode"),
    number("sg", &choices::sg, 3, "optsg"),
}};

constexpr std::array<command_line_text, 6> file_texts{{
    {&choices::txtsram, "txtsram"},
    {&choices::txtpatch1, "txtpatch1"},
    {&choices::txtpatch2, "txtpatch2"},
    {&choices::txtpar1, "txtpar1"},
    {&choices::txtpar2, "txtpar2"},
    {&choices::txtpar3, "txtpar3"},
}};

}  // namespace

const std::array<setting, setting_count>& setting_table() { return table; }

const std::array<command_line_text, 6>& command_line_texts() { return file_texts; }

}  // namespace settings
