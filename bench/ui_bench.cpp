// Measures the loader's windows on a collection, each figure beside its baseline:
//   uibench fill DIR      filling the games list, against a plain directory read with the same pattern test
//                         and against that read followed by one sort
//   uibench details DIR   the details panel for one click, against opening a file and reading a header
//   uibench startup DIR   the main window from creation to shown, against a minimal window
//   uibench memory DIR    peak memory of the loader showing DIR
//   uibench listgap DIR   the longest the list dialog's GUI thread goes unanswered while it lists DIR
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/file_list.h"
#include "platform/path.h"
#include "rom/game_details.h"
#include "rom/games_list.h"
#include "text/caseless_sort.h"
#include "text/file_pattern.h"
#include "ui/file_list_box.h"
#include "ui/frmlist.h"
#include "ui/frmmain.h"
#include "ui/looks.h"
#include "ui/message_box.h"

namespace {

// The median of runs, after one run that warms the caches.
double median_seconds(int runs, const std::function<void()>& work) {
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void print_figure(const char* figure, double ours, double baseline) {
    std::printf("%-34s ours %9.6f s   baseline %9.6f s   ratio %5.2f\n", figure, ours, baseline, ours / baseline);
}

// The names of the games list in the directory's order.
std::vector<std::string> plain_read(const std::string& directory) {
    const text::file_pattern pattern(rom::snes_pattern);
    std::vector<std::string> matched;
    DIR* dir = ::opendir(directory.c_str());
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.' && entry->d_type == DT_REG && pattern.matches(entry->d_name))
            matched.emplace_back(entry->d_name);
    ::closedir(dir);
    return matched;
}

// The games list read whole and sorted once.
std::vector<std::string> read_then_sort(const std::string& directory) {
    std::vector<std::string> names = plain_read(directory);
    text::sort_caseless(names);
    return names;
}

long peak_kilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    looks::install_font_substitution();
    if (argc != 3) {
        std::fprintf(stderr, "usage: uibench fill|details|startup|memory DIR\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string directory = argv[2];
    const platform::drive_table drives({"/"}, directory);

    if (mode == "fill") {
        file_list_box list;
        const double ours = median_seconds(5, [&] {
            list.set_directory(directory);
            list.set_pattern(list.pattern() == rom::snes_pattern ? rom::all_pattern : rom::snes_pattern);
            list.set_pattern(rom::snes_pattern);
            list.entries();
        });
        print_figure("games list fill", ours, median_seconds(5, [&] { plain_read(directory); }));
        print_figure("games list fill vs read+sort", ours, median_seconds(5, [&] { read_then_sort(directory); }));
        std::printf("%-34s %9.6f s (%d entries)\n", "games list fill, absolute", ours, list.list_count());
        // The games list's own read and sort, against a read followed by one sort.
        print_figure("list_files vs read, then sort",
                     median_seconds(11, [&] { platform::list_files(directory, rom::snes_pattern); }),
                     median_seconds(11, [&] { read_then_sort(directory); }));
    } else if (mode == "details") {
        const auto names = rom::games_list(directory, 0);
        const std::string name = names.at(names.size() / 2);
        const std::string path = platform::join_path(directory, name);
        // The baseline opens the file, reads one header's bytes and closes it.
        char block[32];
        platform::caseless_index games_names;
        print_figure("details panel, one click",
                     median_seconds(101, [&] { loadermod::read_game_details(directory, name, games_names); }),
                     median_seconds(101, [&] {
                         const int fd = ::open(path.c_str(), O_RDONLY);
                         if (::pread(fd, block, sizeof block, 0x81C0) < 0) std::perror("pread");
                         ::close(fd);
                     }));
    } else if (mode == "startup") {
        const double ours = median_seconds(5, [&] {
            frmmain window(directory, drives);
            window.show();
            QApplication::processEvents();
        });
        const double minimal = median_seconds(5, [&] {
            QWidget window;
            window.resize(633, 395);
            window.show();
            QApplication::processEvents();
        });
        print_figure("start-up to the shown window", ours, minimal);
    } else if (mode == "memory") {
        const long before = peak_kilobytes();
        frmmain window(directory, drives);
        window.show();
        QApplication::processEvents();
        std::printf("%-34s %ld MiB peak (%ld MiB before the window), %d entries shown\n", "loader memory",
                    peak_kilobytes() / 1024, before / 1024,
                    window.findChild<file_list_box*>(QStringLiteral("File1"))->list_count());
    } else if (mode == "listgap") {
        // The longest the GUI thread went without running a 1 ms timer while the list dialog made
        // the list of DIR.
        set_message_handler([](QWidget*, const message_request&) { return msg_result::ok; });
        const std::string output = platform::join_path(QDir::tempPath().toStdString(), "yakrobench-list.txt");
        frmlist dialog;
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            if (!dialog.listing()) return;
            const qint64 now = clock.nsecsElapsed();
            if (last != 0) longest = std::max(longest, now - last);
            last = now;
        });
        QTimer::singleShot(0, [&] {
            dialog.findChild<QLineEdit*>(QStringLiteral("txtfilename"))->setText(QString::fromStdString(output));
            clock.start();
            ticks.start(1);
            dialog.findChild<QPushButton*>(QStringLiteral("cmdok"))->click();
        });
        dialog.show_modal(directory, rom::games_list(directory, 0));
        std::printf("%-34s %.1f ms longest gap between 1 ms ticks, list of %zu entries in %.3f s\n",
                    "list dialog, GUI thread", static_cast<double>(longest) / 1e6, rom::games_list(directory, 0).size(),
                    static_cast<double>(clock.nsecsElapsed()) / 1e9);
        std::remove(output.c_str());
    } else {
        return 2;
    }
    return 0;
}
