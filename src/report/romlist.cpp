/*
 * Builds a text table of the ROMs in a directory and writes such a table to a file. romlist probes
 * the entries in the order given and sends the heading, the accepted rows and the footer through
 * one linewriter into a single string, telling the observer about failures and progress as it
 * goes. Saving is a separate step: writelistfile takes the finished text and checks the name again
 * itself, so a caller may use checklistname and listfileexists beforehand without having to.
 */
#include "report/romlist.h"

#include <cerrno>

#include "platform/atomicfile.h"
#include "platform/dirsearch.h"
#include "platform/path.h"
#include "platform/utf8.h"
#include "product.h"
#include "report/linewriter.h"
#include "rom/headerprobe.h"
#include "rom/romtypename.h"

namespace report {
namespace {

constexpr int titlecolumn = 20;
constexpr int sizecolumn = 42;
constexpr int typecolumn = 52;
constexpr std::size_t namewidth = 20;
const std::string rule(80, '-');

// The title with every byte outside 32..126 made a blank.
std::string cleanedtitle(const loadermod::romheader& record) {
    std::string title(record.title.begin(), record.title.end());
    for (char& c : title)
        if (!loadermod::plausibletitlebyte(c)) c = ' ';
    return title;
}

// The first n characters of a UTF-8 name, never cutting a character in half; a control
// character (a file name may hold a line feed) shows as "?" so that it cannot break the line.
std::string namecolumn(std::string_view name, std::size_t n) {
    // Counts characters, not bytes: a continuation byte skips the test and the count, so it stays
    // with the character it belongs to. With n = 2, "aéb" gives "aé", three bytes long, and stops
    // at "b".
    std::size_t count = 0;
    std::string shown;
    for (char c : name) {
        if (!platform::iscontinuationbyte(c) && count++ == n) break;
        // Without the cast, bytes of 128 and above would be negative where char is signed, and
        // accented letters would turn into "?".
        shown += static_cast<unsigned char>(c) < 32 ? '?' : c;
    }
    return shown;
}

void writeheading(linewriter& out) {
    out.write("SNES ROMs");
    out.endline();
    out.endline();
    out.write("File Name");
    out.tab(titlecolumn);
    out.write("Game Title");
    out.tab(sizecolumn);
    out.write("Size");
    out.tab(typecolumn);
    out.write("Type of ROM");
    out.endline();
    out.write(rule);
    out.endline();
}

void writefooter(linewriter& out, long count) {
    out.write(rule);
    out.endline();
    out.write("NO. of ROMs = ");
    out.writenumber(count);
    out.endline();
    out.write(rule);
    out.endline();
    out.write(std::string("List created by YAKRO Loader. ") + product::makerweb);
    out.endline();
    out.write("NOTE: Please do NOT upload this list to c.e.game-consoles or c.e.misc.");
    out.endline();
    out.write(rule);
    out.endline();
}

}  // namespace

std::string romlist(const std::string& directory, const std::vector<std::string>& entries, const romlistobserver& observer) {
    std::string text;
    linewriter out(text);
    writeheading(out);
    long count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string path = platform::joinpath(directory, entries[i]);
        const loadermod::headerprobe probe = loadermod::probeheader(path);
        // A file that cannot be read gets no row and is not counted, but the loop goes on with the
        // next entry.
        if (!probe.status) {
            if (observer.unreadable) observer.unreadable(path, probe.status);
        } else if (loadermod::plausibletitle(probe.record) || probe.location.headerok) {
            // One sign is enough for a row: a plausible title keeps an image whose checksum pair
            // is wrong, and a valid pair keeps one whose title is not plausible. The latter is why
            // the title is cleaned before it is written.
            ++count;
            out.write(namecolumn(entries[i], namewidth));
            out.tab(titlecolumn);
            out.write(cleanedtitle(probe.record));
            out.tab(sizecolumn);
            out.write(loadermod::romsizetext(probe.record.romsize, " Mbits"));
            out.tab(typecolumn);
            out.write(loadermod::romtypename(probe.record.romtype));
            out.endline();
        }
        // Runs for every entry, listed or not, so the last call reports the full number of
        // entries. Like the other callback it may be left unset.
        if (observer.progress) observer.progress(i + 1, entries.size());
    }
    writefooter(out, count);
    return text;
}

platform::Status checklistname(const std::string& name) {
    if (name.empty()) return platform::Status::failure(ENOENT, "No file name was given");
    if (name.find_first_of("*?") != std::string::npos)
        return platform::Status::failure(EINVAL, "A file name may not hold the wildcards * or ?");
    return platform::Status::success();
}

bool listfileexists(const std::string& name) {
    return platform::isexistingfile(name);
}

platform::Status writelistfile(const std::string& name, const std::string& content) {
    // The name is checked before anything is written, so a refused name leaves the disk as it was.
    const platform::Status valid = checklistname(name);
    if (!valid) return valid;
    return platform::replacefile(name, content);
}

}  // namespace report
