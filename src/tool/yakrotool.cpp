#include "tool/yakrotool.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string_view>

#include "platform/dirsearch.h"
#include "platform/utf8.h"
#include "product.h"
#include "report/romlist.h"
#include "rom/gamedetails.h"
#include "rom/gameslist.h"

namespace tool {
namespace {

constexpr int done = 0;
constexpr int failed = 1;
constexpr int wrongusage = 2;

const std::string usage =
    std::string(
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
    report::defaultlistname +
    "; - for standard output)\n"
    "       --force    replaces an existing list file\n"
    "\n"
    "Exit codes: 0 done, 1 failure, 2 wrong usage.\n";

int usageerror(std::ostream& err, const std::string& why) {
    err << "yakrotool: " << why << "\n" << usage;
    return wrongusage;
}

// A JSON string. Bytes are taken as UTF-8 where they form it, else as Latin-1 codes; with
// latin1 set every byte is its Latin-1 character.
std::string jsonstring(std::string_view bytes, bool latin1) {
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
        } else if (const std::size_t length = latin1 ? 0 : platform::utf8length(bytes, i); length > 0) {
            out.append(bytes.substr(i, length));
            i += length - 1;
        } else {
            platform::appendlatin1(out, c);
        }
    }
    return out + "\"";
}

// The warning's line end shown as one blank.
std::string oneline(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool lineend = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        line += lineend ? ' ' : text[i];
        if (lineend) ++i;
    }
    return line;
}

void printdetails(std::ostream& out, const std::string& file, const loadermod::gamedetails& d, bool json) {
    if (json) {
        out << "{\"file\":" << jsonstring(file, false) << ",\"title\":" << jsonstring(d.labtitle, true)
            << ",\"romtype\":" << jsonstring(d.labtype, false) << ",\"size\":" << jsonstring(d.labsize, false)
            << ",\"sramsize\":" << jsonstring(d.labssize, false) << ",\"backupram\":" << jsonstring(d.labram, false)
            << ",\"warning\":" << jsonstring(d.labwarn, false) << ",\"headeroffset\":" << d.headeroffset
            << ",\"headerok\":" << (d.headerok ? "true" : "false") << ",\"noheader\":" << (d.noheader ? "true" : "false")
            << "}\n";
        return;
    }
    out << "file: " << file << "\ntitle: " << d.labtitle << "\nromtype: " << d.labtype << "\nsize: " << d.labsize
        << "\nsramsize: " << d.labssize << "\nbackupram: " << d.labram << "\nwarning: " << oneline(d.labwarn) << "\n\n";
}

int info(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> files;
    for (const auto& argument : arguments) {
        if (argument == "--json") json = true;
        else if (argument.starts_with("--")) return usageerror(err, "unknown option " + argument);
        else files.push_back(argument);
    }
    if (files.empty()) return usageerror(err, "info needs at least one FILE");
    int result = done;
    platform::caselessindex names;
    for (const auto& file : files) {
        const auto slash = file.find_last_of('/');
        const std::string directory = slash == std::string::npos ? "." : file.substr(0, slash);
        const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        const loadermod::gamedetails details = loadermod::readgamedetails(directory, name, names);
        if (!details.status) {
            err << "yakrotool: " << file << ": " << details.status.reason << "\n";
            result = failed;
            continue;
        }
        printdetails(out, file, details, json);
    }
    return result;
}

// A progress line on a terminal, once the work has taken half a second, at most ten times a second.
class progressline {
public:
    progressline(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}
    ~progressline() { if (shown_) err_ << "\n"; }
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

int list(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool erristerminal) {
    bool all = false, force = false;
    std::string output = report::defaultlistname;
    std::vector<std::string> directories;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--all") all = true;
        else if (argument == "--force") force = true;
        else if (argument == "--output") {
            if (++i == arguments.size()) return usageerror(err, "--output needs a FILE");
            output = arguments[i];
        } else if (argument.starts_with("--")) return usageerror(err, "unknown option " + argument);
        else directories.push_back(argument);
    }
    if (directories.size() != 1) return usageerror(err, "list needs exactly one DIR");
    const std::string& directory = directories.front();
    if (!platform::isexistingdirectory(directory)) {
        err << "yakrotool: " << directory << ": not a directory\n";
        return failed;
    }
    const bool tostdout = output == "-";
    if (!tostdout) {
        if (const platform::Status valid = report::checklistname(output); !valid) {
            err << "yakrotool: " << output << ": " << valid.reason << "\n";
            return failed;
        }
        if (!force && report::listfileexists(output)) {
            err << output << " already exists !\n";
            return failed;
        }
    }

    std::string text;
    {
        progressline progress(err, erristerminal);
        report::romlistobserver observer;
        observer.progress = [&](std::size_t finished, std::size_t total) { progress.update(finished, total); };
        observer.unreadable = [&](const std::string& path, const platform::Status& status) {
            err << "yakrotool: " << path << ": " << status.reason << " (left out)\n";
        };
        text = report::romlist(directory, games::gameslist(directory, all ? 1 : 0), observer);
    }
    if (tostdout) {
        out << text << std::flush;
        return out ? done : failed;
    }
    if (const platform::Status written = report::writelistfile(output, text); !written) {
        err << "yakrotool: " << output << ": " << written.reason << "\n";
        return failed;
    }
    return done;
}

}  // namespace

int yakrotool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool erristerminal) {
    if (arguments.empty()) return usageerror(err, "no command given");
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
    if (command == "list") return list(rest, out, err, erristerminal);
    return usageerror(err, "unknown command " + command);
}

}  // namespace tool
