#include "tool/yakrotool.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string_view>

#include "platform/dir_search.h"
#include "platform/utf8.h"
#include "product.h"
#include "report/rom_list.h"
#include "rom/game_details.h"
#include "rom/games_list.h"
#include "texts/escaped.h"

namespace tool {
namespace {

constexpr int done = 0;
constexpr int failed = 1;
constexpr int wrong_usage = 2;

const std::string usage = std::string(
                              "Usage: yakrotool info [--json] FILE...\n"
                              "       yakrotool list [--all] [--output FILE] [--force] DIR\n"
                              "       yakrotool --help | --version\n"
                              "\n"
                              "info   prints for each ROM file what the loader's details panel shows:\n"
                              "         file, title (the 21 title bytes as stored), romtype, size, sramsize,\n"
                              "         backupram, warning (its line end shown as a blank), one \"key: value\"\n"
                              "         line each and a blank line after each file.\n"
                              "       --json prints one JSON object per line instead, with the keys file, title,\n"
                              "         romtype, size, sramsize, backupram, warning, headeroffset, headerok and\n"
                              "         noheader; title holds each title byte as the Latin-1 character of its code.\n"
                              "list   writes the ROM list of the games in DIR, as the loader's Create List does.\n"
                              "       --all      lists every file instead of the SNES patterns\n"
                              "       --output   the list file (default ") +
                          report::default_list_name +
                          "; - for standard output)\n"
                          "       --force    replaces an existing list file\n"
                          "\n"
                          "Exit codes: 0 done, 1 failure, 2 wrong usage.\n";

int usage_error(std::ostream& err, const std::string& why) {
    err << "yakrotool: " << why << "\n" << usage;
    return wrong_usage;
}

// A JSON string. Bytes are taken as UTF-8 where they form it, else as Latin-1 codes; with
// latin1 set every byte is its Latin-1 character.
std::string json_string(std::string_view bytes, bool latin1) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t length = latin1 ? 0 : platform::utf8_length(bytes, i); length > 0) {
            out.append(bytes.substr(i, length));
            i += length - 1;
        } else {
            platform::append_latin1(out, c);
        }
    }
    return out + "\"";
}

// The warning's line end shown as one blank.
std::string one_line(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool line_end = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        line += line_end ? ' ' : text[i];
        if (line_end) ++i;
    }
    return line;
}

void print_details(std::ostream& out, const std::string& file, const loadermod::game_details& d, bool json) {
    if (json) {
        out << "{\"file\":" << json_string(file, false) << ",\"title\":" << json_string(d.labtitle, true)
            << ",\"romtype\":" << json_string(d.labtype, false) << ",\"size\":" << json_string(d.labsize, false)
            << ",\"sramsize\":" << json_string(d.labssize, false) << ",\"backupram\":" << json_string(d.labram, false)
            << ",\"warning\":" << json_string(d.labwarn, false) << ",\"headeroffset\":" << d.header_offset
            << ",\"headerok\":" << (d.headerok ? "true" : "false")
            << ",\"noheader\":" << (d.noheader ? "true" : "false") << "}\n";
        return;
    }
    out << "file: " << texts::escaped(file) << "\ntitle: " << d.labtitle << "\nromtype: " << d.labtype
        << "\nsize: " << d.labsize << "\nsramsize: " << d.labssize << "\nbackupram: " << d.labram
        << "\nwarning: " << one_line(d.labwarn) << "\n\n";
}

int info(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> files;
    for (const auto& argument : arguments) {
        if (argument == "--json")
            json = true;
        else if (argument.starts_with("--"))
            return usage_error(err, "unknown option " + argument);
        else
            files.push_back(argument);
    }
    if (files.empty()) return usage_error(err, "info needs at least one FILE");
    int result = done;
    platform::caseless_index names;
    for (const auto& file : files) {
        const auto slash = file.find_last_of('/');
        const std::string directory = slash == std::string::npos ? "." : file.substr(0, slash);
        const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        const loadermod::game_details details = loadermod::read_game_details(directory, name, names);
        if (!details.status) {
            err << "yakrotool: " << texts::escaped(file) << ": " << details.status.reason << "\n";
            result = failed;
            continue;
        }
        print_details(out, file, details, json);
    }
    return result;
}

// A progress line on a terminal, once the work has taken half a second, at most ten times a second.
class progress_line {
   public:
    progress_line(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}
    ~progress_line() {
        if (shown_) err_ << "\n";
    }
    void update(std::size_t finished, std::size_t total) {
        if (!enabled_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::milliseconds(500) || now - last_ < std::chrono::milliseconds(100)) {
            if (finished != total || !shown_) return;
        }
        last_ = now;
        shown_ = true;
        err_ << "\rListing " << finished << " of " << total << " files" << std::flush;
    }

   private:
    std::ostream& err_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_{};
};

int list(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool err_is_terminal) {
    bool all = false, force = false;
    std::string output = report::default_list_name;
    std::vector<std::string> directories;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--all")
            all = true;
        else if (argument == "--force")
            force = true;
        else if (argument == "--output") {
            if (++i == arguments.size()) return usage_error(err, "--output needs a FILE");
            output = arguments[i];
        } else if (argument.starts_with("--"))
            return usage_error(err, "unknown option " + argument);
        else
            directories.push_back(argument);
    }
    if (directories.size() != 1) return usage_error(err, "list needs exactly one DIR");
    const std::string& directory = directories.front();
    if (!platform::is_existing_directory(directory)) {
        err << "yakrotool: " << texts::escaped(directory) << ": not a directory\n";
        return failed;
    }
    const bool to_stdout = output == "-";
    if (!to_stdout) {
        if (const platform::Status valid = report::check_list_name(output); !valid) {
            err << "yakrotool: " << texts::escaped(output) << ": " << valid.reason << "\n";
            return failed;
        }
        if (!force && report::list_file_exists(output)) {
            err << texts::escaped(output) << " already exists !\n";
            return failed;
        }
    }

    std::string text;
    {
        progress_line progress(err, err_is_terminal);
        report::rom_list_observer observer;
        observer.progress = [&](std::size_t finished, std::size_t total) { progress.update(finished, total); };
        observer.unreadable = [&](const std::string& path, const platform::Status& status) {
            err << "yakrotool: " << texts::escaped(path) << ": " << status.reason << " (left out)\n";
        };
        text = report::rom_list(directory, games::games_list(directory, all ? 1 : 0), observer);
    }
    if (to_stdout) {
        out << text << std::flush;
        return out ? done : failed;
    }
    if (const platform::Status written = report::write_list_file(output, text); !written) {
        err << "yakrotool: " << texts::escaped(output) << ": " << written.reason << "\n";
        return failed;
    }
    return done;
}

}  // namespace

int yakrotool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool err_is_terminal) {
    if (arguments.empty()) return usage_error(err, "no command given");
    const std::string& command = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "--help" || command == "-h") {
        out << usage;
        return done;
    }
    if (command == "--version") {
        out << product::name << " " << product::version << "\n";
        return done;
    }
    if (command == "info") return info(rest, out, err);
    if (command == "list") return list(rest, out, err, err_is_terminal);
    return usage_error(err, "unknown command " + command);
}

}  // namespace tool
