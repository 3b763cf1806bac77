// Measures a load and a save of a large settings file (blank lines around the loader's keys), each
// in a child process of its own so that its peak memory can be told:
//   settings_bench DIR MEGABYTES
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "settings/settings.h"

namespace {

// Runs work in a child and prints its wall time and peak memory beside the file's size.
void measure(const char* what, double file_mib, const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        std::_Exit(0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::printf("%-34s %9.3f s   peak %7.1f MiB   %4.2f x the file\n", what, seconds, peak_mib, peak_mib / file_mib);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: settings_bench DIR MEGABYTES\n");
        return 2;
    }
    const std::string directory = argv[1];
    const long megabytes = std::strtol(argv[2], nullptr, 10);
    const std::string inifile = settings::ini_file_for(directory);
    {
        std::ofstream file(inifile, std::ios::binary | std::ios::trunc);
        file << "[yakroLOAD]\r\nfrate=5\r\n";
        const std::string megabyte(1 << 20, '\n');
        for (long written = 0; written < megabytes; ++written) file << megabyte;
        file << "joy=2\r\n";
    }
    const double file_mib = static_cast<double>(megabytes);

    const std::string size = std::to_string(megabytes) + " MB";
    measure(("settings load, " + size).c_str(), file_mib, [&] { settings::loadini(inifile, directory); });
    measure(("settings save, " + size).c_str(), file_mib, [&] {
        settings::choices values = settings::loadini(inifile, directory);
        values.txtextra = "-saved";
        if (!settings::saveini(values, inifile)) std::_Exit(1);
    });
    return 0;
}
