#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/choices.h"

namespace settings {

// What a setting holds, and so how its stored text is read back.
enum class setting_kind {
    text,       // kept as stored
    directory,  // kept when it names an existing directory; the loader's directory otherwise
    number,     // a 16-bit number, brought into its range as `outside` says
};

// How a stored number outside its range is read.
enum class out_of_range {
    kept,     // any 16-bit value stands (the warning's -1/0 is the only one written)
    zero,     // a choice or tick the controls cannot show reads as 0
    nearest,  // the frame rate: the nearest end of its range
};

// One value the settings file keeps.
struct setting {
    const char* key;       // written under this key
    const char* read_key;  // read under this key: the same, but for the games directory's blank
    setting_kind kind;
    std::string choices::*text = nullptr;     // a text's or directory's member
    std::int16_t choices::*number = nullptr;  // a number's member
    std::int16_t lowest = 0;
    std::int16_t highest = 0;
    out_of_range outside = out_of_range::kept;
    // The main window's control that shows the value, by object name, and whether changing
    // the control changes the value; none where the window handles the value itself.
    const char* control = nullptr;
    bool control_sets_it = true;
};

inline constexpr std::size_t setting_count = 14;

// The fourteen, in the order the file keeps them.
const std::array<setting, setting_count>& setting_table();

// A text of the command line that lives only while the loader runs, and its control.
struct command_line_text {
    std::string choices::*text;
    const char* control;
};

// The six, in the order of the form.
const std::array<command_line_text, 6>& command_line_texts();

}  // namespace settings
