#include "report/rom_list.h"

#include <cerrno>

#include "parallel/ordered_parallel.h"
#include "platform/atomic_file.h"
#include "platform/dir_search.h"
#include "platform/directory_tree.h"
#include "platform/owned_handle.h"
#include "platform/path.h"
#include "product.h"
#include "report/line_writer.h"
#include "rom/header_probe.h"
#include "rom/romtypename.h"
#include "text/utf8.h"

namespace report {
namespace {

constexpr int title_column = 20;
constexpr int size_column = 42;
constexpr int type_column = 52;
constexpr std::size_t name_width = 20;
const std::string rule(80, '-');
// The list goes out in pieces of about this size: a whole list kept in memory would be touched
// fresh, page by page, and written only once the last file is read.
constexpr std::size_t piece_size = 1 << 16;

// Readers at once: most of a probe is waiting for the file system (an open, an fstat, one to four
// reads and a close), so more readers than cores keep the device busy. Measured on two cores with
// 100,000 files: from the page cache 8 and 16 readers were alike, and 32 slower; with the cache
// cold 16 and 32 took 0.45 of one reader's time and 8 took 0.55. The work is system calls, so
// threads needed nothing new where io_uring would have.
constexpr unsigned reader_threads = 16;

// The title with every byte outside 32..126 made a blank.
std::string cleaned_title(const loadermod::romheader& record) {
    std::string title(record.title.begin(), record.title.end());
    for (char& c : title)
        if (!loadermod::plausible_title_byte(c)) c = ' ';
    return title;
}

// The first n columns of a name, never cutting a UTF-8 character in half; a control character
// (a file name may hold a line feed) shows as "?" so that it cannot break the line.
std::string name_column(std::string_view name, std::size_t n) {
    std::string shown;
    std::size_t at = 0;
    for (std::size_t count = 0; count < n && at < name.size(); ++count) at += text::column_length(name, at);
    for (const char c : name.substr(0, at)) shown += static_cast<unsigned char>(c) < 32 ? '?' : c;
    return shown;
}

void write_heading(line_writer& out) {
    out.write("SNES ROMs");
    out.end_line();
    out.end_line();
    out.write("File Name");
    out.tab(title_column);
    out.write("Game Title");
    out.tab(size_column);
    out.write("Size");
    out.tab(type_column);
    out.write("Type of ROM");
    out.end_line();
    out.write(rule);
    out.end_line();
}

void write_footer(line_writer& out, long count) {
    out.write(rule);
    out.end_line();
    out.write("NO. of ROMs = ");
    out.write_number(count);
    out.end_line();
    out.write(rule);
    out.end_line();
    out.write(std::string("List created by YAKRO Loader. ") + product::maker_web);
    out.end_line();
    out.write("NOTE: Please do NOT upload this list to c.e.game-consoles or c.e.misc.");
    out.end_line();
    out.write(rule);
    out.end_line();
}

}  // namespace

list_end rom_list(const std::string& directory, const std::vector<std::string>& entries,
                  const rom_list_observer& observer, const list_sink& sink) {
    std::string text;
    text.reserve(piece_size + 1024);
    line_writer out(text);
    write_heading(out);
    long count = 0;
    // The files are opened and probed by several readers at once; the lines, the reports and the
    // progress come here in the entries' order, as one reader would give them. They are opened
    // inside the directory opened once; where it cannot be, each by its path, for its own reason.
    const platform::file_descriptor opened = platform::open_directory(directory);
    const auto probe = [&](std::size_t i) {
        return opened ? loadermod::probe_header(opened.get(), entries[i])
                      : loadermod::probe_header(platform::join_path(directory, entries[i]));
    };
    const auto take = [&](std::size_t i, const loadermod::header_probe& probed) {
        if (!probed.status) {
            if (observer.unreadable) observer.unreadable(platform::join_path(directory, entries[i]), probed.status);
        } else if (loadermod::plausible_title(probed.record) || probed.location.headerok) {
            ++count;
            out.write(name_column(entries[i], name_width));
            out.tab(title_column);
            out.write(cleaned_title(probed.record));
            out.tab(size_column);
            out.write(loadermod::rom_size_text(probed.record.romsize, " Mbits"));
            out.tab(type_column);
            out.write(loadermod::romtypename(probed.record.romtype));
            out.end_line();
            if (text.size() >= piece_size) {
                sink(text);
                text.clear();
            }
        }
        if (observer.progress) observer.progress(i + 1, entries.size());
        return !observer.stop.stop_requested();
    };
    const list_end end =
        parallel::ordered_parallel<loadermod::header_probe>(entries.size(), reader_threads, probe, take);
    if (!end.whole()) return end;
    write_footer(out, count);
    sink(text);
    return end;
}

std::string rom_list(const std::string& directory, const std::vector<std::string>& entries,
                     const rom_list_observer& observer) {
    std::string text;
    rom_list(directory, entries, observer, [&text](std::string_view piece) { text.append(piece); });
    return text;
}

platform::Status check_list_name(const std::string& name) {
    if (name.empty()) return platform::Status::invalid("No file name was given");
    if (name.find_first_of("*?") != std::string::npos)
        return platform::Status::invalid("A file name may not hold the wildcards * or ?");
    return platform::check_replaceable(name);
}

bool list_file_exists(const std::string& name) { return platform::is_existing_file(name); }

platform::Status write_list_file(const std::string& name, const std::function<list_end(const list_sink&)>& make) {
    if (const platform::Status valid = check_list_name(name); !valid) return valid;
    platform::file_replacement file(name);
    if (!file.status()) return file.status();
    const list_end end = make([&file](std::string_view piece) { file.write(piece); });
    if (!end.failure) return end.failure;
    if (end.stopped) return platform::Status::success();
    return file.commit();
}

}  // namespace report
