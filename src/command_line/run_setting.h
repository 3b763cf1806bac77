#pragma once

namespace command_line {

// How a run stands in its process: whether err and out are terminals (a progress line on err
// earns its place on long runs where out goes elsewhere), and whether the run has the process to
// itself, so that it may limit the process's memory.
struct run_setting {
    bool err_is_terminal = false;
    bool out_is_terminal = false;
    bool own_process = false;
};

}  // namespace command_line
