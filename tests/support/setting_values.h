#pragma once

#include <string>

#include "settings/choices.h"

namespace fixtures {

// Every setting of the table given a value: each number at one end of its range (the highest or
// the lowest), each text a text of its own, the games directory gamesdir.
settings::choices every_setting_at(bool highest, const std::string& gamesdir);

}  // namespace fixtures
