/*
 * Applies a chain of patches to one image held in memory and writes the result as a new file. The
 * steps run in a fixed order: the image is read, the output path judged, the dump lists loaded,
 * the patches applied, and only then is the result written, so a refusal at any earlier step
 * leaves nothing behind. The report written by the last step feeds both the list lookup and the
 * printed result. Status 2 (trouble) is for input that cannot be used, status 1 (failed) for a
 * patch that does not fit or a write that did not succeed.
 */
#include <ostream>

#include "collection/companions.h"
#include "collection/dat_matching.h"
#include "dat/dat_file.h"
#include "digest/hex_text.h"
#include "digest/image_digest.h"
#include "messages/escaped.h"
#include "messages/json.h"
#include "patch/patch_chain.h"
#include "patch/patch_files.h"
#include "platform/output_file.h"
#include "platform/path.h"
#include "tool/commands.h"
#include "tool/shared_options.h"
#include "tool/tool_output.h"

namespace tool {
namespace {

const command_option output_option{"output", 'o', "OUT",
                                   "the patched image (default: the first PATCH's name with the IMAGE's\n"
                                   "extension, beside that PATCH)"};
// The flag reaches both check_output and write_checked. It cannot open the way to an input,
// because check_output compares OUT with the inputs before it looks at force.
const command_option force_option{"force", 'f', nullptr, "replace an existing OUT (never the IMAGE or a PATCH)"};

// The first patch's name with the image's extension (an archived image's entry's), beside it.
std::string default_output(const std::string& first_patch, const std::string& image, const patch::image_file& read) {
    const platform::path_parts patch = platform::split_path(first_patch);
    // For an archived image the entry's name counts; the archive's own name would give the patched
    // image an extension such as .zip.
    const std::string image_name =
        read.entry ? platform::split_path(*read.entry).name : platform::split_path(image).name;
    // Whatever follows the stem is the extension, so a name without one adds nothing. This is a
    // view into image_name, which must stay alive until the join below. With hacks/new.bps and
    // game.sfc the result is hacks/new.sfc.
    const std::string_view extension = std::string_view(image_name).substr(collection::image_stem(image_name).size());
    return platform::join_path(patch.directory,
                               std::string(collection::image_stem(patch.name)) + std::string(extension));
}

// Every base but whole_file gets the second text, so a new kind of base needs its own case here.
const char* base_words(patch::patch_base base) {
    return base == patch::patch_base::whole_file ? "file" : "image without copier header";
}

// Keeps a CRC that the patch does not name apart from a CRC of zero: the first becomes JSON null,
// the second a text.
std::optional<std::string> hex_or_none(const std::optional<std::uint32_t>& crc) {
    if (!crc) return std::nullopt;
    return digest::crc32_text(*crc);
}

messages::json_record json_of(const patch::chain_step& applied) {
    // Held in locals because the record below is handed views of these texts, which must live
    // until it is built.
    const std::optional<std::string> source = hex_or_none(applied.step.source_crc),
                                     target = hex_or_none(applied.step.target_crc);
    // The format is dereferenced unchecked, so each step in the applied chain must have it set.
    return messages::json_record{}
        .name("file", applied.file)
        .text("format", patch::format_name(*applied.step.format))
        .text("applied_to", base_words(applied.step.base))
        .text_or_null("source_crc32", source ? std::optional<std::string_view>(*source) : std::nullopt)
        .text_or_null("target_crc32", target ? std::optional<std::string_view>(*target) : std::nullopt);
}

void print_result(std::ostream& out, const std::string& output, const std::vector<patch::chain_step>& patches,
                  const digest::image_report& written, std::optional<std::string_view> game, bool json) {
    // The whole file's digests win where the report has them, so that crc32 and sha1 go with the
    // size below, which counts the copier header too. An image of 524288 bytes with its 512-byte
    // header is reported as 524800.
    const digest::image_digests& file = written.file_digests ? *written.file_digests : written.digests;
    if (!json) {
        // An unnamed game still prints as an empty last field, so the line always has three
        // columns.
        out << "patched\t" << messages::escaped(output) << "\t" << messages::escaped(game.value_or("")) << "\n";
        return;
    }
    std::vector<messages::json_record> applied;
    for (const patch::chain_step& each : patches) applied.push_back(json_of(each));
    out << messages::json_record{}
               .name("output", output)
               .json("patches", messages::json_list(applied))
               .number("size", written.size + (written.copierheader ? digest::copier_header_size : 0))
               .text("crc32", file.crc32)
               .text("sha1", file.sha1)
               .boolean("copierheader", written.copierheader)
               .text_or_null("game", game)
               .line();
}

// patch_image relies on these checks: it takes the first operand as the image and the first of the
// rest as a patch without testing that they exist.
std::optional<std::string> usage_problem(const parsed_options& options) {
    if (options.operands.size() < 2) return "patch needs an IMAGE and a PATCH";
    if (options.has(output_option) && options.value(output_option).empty()) return "--output needs a file name";
    if (options.has(dat_option) && collection::has_empty_list(options.values(dat_option))) return "--dat needs a FILE";
    return std::nullopt;
}

int patch_image(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    const std::vector<std::string> lists =
        options.has(dat_option) ? options.values(dat_option) : std::vector<std::string>{};
    const std::string& image_path = options.operands.front();
    const std::vector<std::string> patch_files(options.operands.begin() + 1, options.operands.end());

    // The comma reports the reason, drops what report_failure returns and leaves with trouble.
    if (!digest::digests_available()) return report_failure(err, digest::digests_available()), trouble;
    patch::image_file image;
    if (const platform::Status read = patch::read_image(image_path, image); !read) {
        report_file(err, image_path, read.reason());
        return trouble;
    }
    const std::string image_name = entry_path(image_path, image.entry);
    const std::string output = options.has(output_option) ? options.value(output_option)
                                                          : default_output(patch_files.front(), image_path, image);
    // check_output takes pointers to lists of paths, so the single image path needs a named list
    // that outlives the call.
    const std::vector<std::string> inputs{image_path};
    // The dump lists count as inputs beside the image and the patches. The default name can hit
    // one of them: game.sfc patched with game.bps from the same folder gives game.sfc again, which
    // is refused even with --force.
    if (const platform::Status allowed =
            platform::check_output(output, {&inputs, &patch_files, &lists}, options.has(force_option));
        !allowed) {
        report_file(err, output, allowed.reason());
        return trouble;
    }
    dat::dat_list dats;
    if (report_failure(err, collection::load_dats(lists, dats, setting.own_process))) return trouble;

    // The patches work on image.bytes in place, each on the result of the one before; from here on
    // it no longer holds what was read from the image.
    const patch::patch_chain chain = patch::apply_chain(patch_files, image_name, image.bytes);
    // Told before the refusal is looked at, so the note also appears for a step that went through
    // ahead of a refused one.
    for (const patch::chain_step& each : chain.applied)
        if (each.over_header)
            report_file(err, each.file, "an IPS names no base: applied to the whole file, its copier header included");
    // The value is an index into patch_files, so 2 means the third patch. Returning here keeps the
    // half-patched bytes from being written.
    if (chain.refused) {
        report_file(err, patch_files[*chain.refused], chain.refusal);
        return chain.damaged ? trouble : failed;
    }
    // The earlier answer of check_output may be out of date by now, as a file can appear at OUT in
    // the meantime, so the write is told about force as well.
    const digest::image_report written = patch::write_checked(output, image.bytes, options.has(force_option));
    if (!written.status) {
        report_file(err, output, written.status.reason());
        return failed;
    }
    // Stays unset without --dat or without a match, which prints as an empty field or JSON null.
    // It is a view, so the lists must stay alive until the result is printed.
    std::optional<std::string_view> game;
    // A patched image that no list names is only told; OUT has been written, so the status is
    // still done.
    if (!lists.empty()) {
        const collection::dat_match match = collection::find_match(dats, written);
        if (match.rom)
            game = dats.game_of(*match.rom);
        else
            report_file(err, output, "no list names the patched image");
    }
    print_result(out, output, chain.applied, written, game, options.has(json_option));
    return done;
}

}  // namespace

// The fields are filled by position, with the two functions last. The help text promises exit
// statuses, so a changed return in patch_image has to be matched here.
command patch_command() {
    return {"patch",
            "apply IPS, BPS and UPS patches to an image, checking every step",
            "Usage: yakrotool patch [OPTION]... IMAGE PATCH...\n"
            "Apply the PATCHes to the IMAGE in the order given, each told by its first bytes (PATCH for IPS,\n"
            "BPS1, UPS1), and write the result to OUT; the IMAGE and the PATCHes are never written. The IMAGE\n"
            "may be a zip or 7z archive that holds one image.\n",
            {output_option, force_option, dat_option, json_option, help_option},
            "A BPS or UPS patch names the image it is made for by size and CRC32: it is applied to the\n"
            "file when that is the file, and to the image without its 512-byte copier header when that is\n"
            "the image; the result is the patch's target, checked by its CRC32, so it keeps a copier header\n"
            "only where the target has one. An IPS names no base: it is applied to the file as it is, and a\n"
            "line says so when the file has a copier header.\n"
            "\n"
            "OUT is written under a temporary name beside it, read back and checked, then moved into place.\n"
            "With --dat the result is looked up in the lists like any image.\n"
            "\n"
            "Text: \"patched\", OUT and the list's game (empty where no list names it), tab-separated.\n"
            "JSON keys: output, patches (file, format, applied_to, and the source_crc32 and target_crc32 a\n"
            "BPS or UPS names, else null), size, crc32, sha1, copierheader, game.\n"
            "\n"
            "Exit status: 0 when OUT is written; 1 when a patch is made for another image, the image is\n"
            "patched already, a result has not the CRC32 its patch names, or OUT could not be written; 2\n"
            "for a damaged patch (its byte offset named), a file that cannot be read, or an OUT refused.\n"
            "Where any step is refused, nothing is written.\n",
            patch_image,
            usage_problem};
}

}  // namespace tool
