/*
 * Applies records, each with its own offset, to a copy of the file and hands the copy over once
 * the patch has ended properly. apply_records reads a three-byte offset, asks end_of_records
 * whether a marker value really closes the patch, and otherwise lets apply_record write the bytes
 * or the run, after grow_to has made room. The loop is left only by a return, at the end marker or
 * at the first error.
 */
#include "patch/ips_patch.h"

#include <algorithm>

#include "patch/patch_reader.h"

namespace patch {

namespace {

constexpr std::uint32_t end_marker = 0x454F46;  // "EOF"
constexpr std::size_t magic_size = 5;           // "PATCH"

// Whether the bytes after an end marker are a JSON object some translations carry there.
bool json_trailer(std::string_view rest) {
    // Only the first and last characters are looked at, the JSON is not parsed; whitespace may
    // follow the closing brace but not precede the opening one.
    const std::size_t last = rest.find_last_not_of(" \t\r\n");
    return rest.starts_with('{') && last != std::string_view::npos && rest[last] == '}';
}

platform::Status grow_to(std::string& file, std::size_t size, std::size_t record) {
    // size is where the record ends, not its length: one byte at 0xFFFFFF ends at 0x1000000,
    // exactly ips_reach, and passes; two bytes there do not.
    if (size > ips_reach) return broken_at(record, "a record reaches past 16 MiB");
    if (file.size() < size) file.resize(size, '\0');
    return platform::Status::success();
}

// One record after its offset: its bytes, or its run, written at offset.
platform::Status apply_record(patch_reader& reader, std::size_t record, std::uint32_t offset, std::string& file) {
    const std::optional<std::uint32_t> size = reader.big_endian(2);
    if (!size) return broken_at(reader.where(), "the patch ends inside a record's size");
    if (*size != 0) {
        const std::optional<std::string_view> data = reader.bytes(*size);
        if (!data) return broken_at(reader.where(), "the patch ends inside a record's bytes");
        // Room must be made first, since std::copy does not extend the string.
        if (platform::Status grown = grow_to(file, offset + data->size(), record); !grown) return grown;
        std::copy(data->begin(), data->end(), file.begin() + offset);
        return platform::Status::success();
    }
    const std::optional<std::uint32_t> count = reader.big_endian(2);
    const std::optional<std::uint8_t> value = reader.byte();
    if (!count || !value) return broken_at(reader.where(), "the patch ends inside a run record");
    if (*count == 0) return broken_at(record, "a run record of no bytes");
    if (platform::Status grown = grow_to(file, offset + *count, record); !grown) return grown;
    std::fill_n(file.begin() + offset, *count, static_cast<char>(*value));
    return platform::Status::success();
}

// Whether the marker at reader's place ends the records, and then applies what follows it.
std::optional<platform::Status> end_of_records(std::string_view patch, std::size_t marker, std::string& file) {
    const std::string_view rest = patch.substr(marker + 3);
    if (rest.empty() || json_trailer(rest)) return platform::Status::success();
    // Three bytes cannot hold both a record and the end marker after it, so they are read as a
    // size. With any other length the marker was an offset, and the caller's reader, already past
    // it, goes on with that record.
    if (rest.size() != 3) return std::nullopt;
    patch_reader size_reader(patch, marker + 3, patch.size());
    const std::uint32_t size = *size_reader.big_endian(3);
    if (size > ips_reach) return broken_at(marker + 3, "the size to cut to lies past 16 MiB");
    file.resize(size, '\0');
    return platform::Status::success();
}

platform::Status apply_records(std::string_view patch, std::string& file) {
    if (!patch.starts_with("PATCH")) return broken_at(0, "not an IPS patch: it does not begin with PATCH");
    patch_reader reader(patch, magic_size, patch.size());
    while (true) {
        const std::size_t record = reader.where();
        const std::optional<std::uint32_t> offset = reader.big_endian(3);
        if (!offset) return broken_at(record, "the patch ends without its end marker");
        if (*offset == end_marker)
            if (std::optional<platform::Status> ended = end_of_records(patch, record, file)) return *ended;
        if (platform::Status applied = apply_record(reader, record, *offset, file); !applied) return applied;
    }
}

}  // namespace

platform::Status apply_ips(std::string_view patch, std::string& file) {
    // The copy is needed because records ahead of a corrupt one are already written when it is
    // found.
    std::string patched = file;
    if (platform::Status applied = apply_records(patch, patched); !applied) return applied;
    file = std::move(patched);
    return platform::Status::success();
}

}  // namespace patch
