/*
 * Builds zip and 7z archives in memory as strings of bytes, so that a test can make their headers
 * contradict the data or ask for too much memory. The 7z builders put together packed streams and
 * a header and hand both to seven_zip_around, which writes the start of the file with its
 * checksums. The zip builders fill zip_member values, and zip_of turns them into local headers, a
 * directory and an end record without checking any claim in them. write_archive stands apart: it
 * lets libarchive write an ordinary archive to disk.
 */
#include "archive/hand_built_archives.h"

#include <archive.h>
#include <archive_entry.h>
#include <lzma.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace hand_built {
namespace {

// Appends the lowest bytes of value, least significant first, and drops what does not fit: 0x1234
// in 2 bytes gives 34 12, and 65536 in 2 bytes gives 00 00.
void put_le(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The 7z way of writing a number: the first byte's leading ones count the bytes that follow.
void put_number(std::string& out, std::uint64_t value) {
    // Each further byte adds 8 bits but costs the first byte one bit, so extra bytes hold 7 *
    // (extra + 1) bits. 300 needs more than 7 bits and fits in 14, so extra is 1: the first byte
    // is 0x80 | (300 >> 8) = 0x81, and 0x2C follows.
    int extra = 0;
    while (extra < 8 && value >= (std::uint64_t{1} << (7 * (extra + 1)))) ++extra;
    const auto leading = static_cast<unsigned>((0xFF00 >> extra) & 0xFF);
    // With eight bytes following, the first byte is all ones and has no room for bits of the
    // value; a shift by 64 would also be undefined.
    const auto high = extra == 8 ? 0U : static_cast<unsigned>(value >> (8 * extra));
    out += static_cast<char>(leading | high);
    put_le(out, value, extra);
}

std::uint32_t crc_of(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// content packed by liblzma's raw LZMA encoder, and the coder's five property bytes.
std::string lzma_packed(const std::string& content, std::string& properties) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 0);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::uint8_t encoded[5] = {};
    if (lzma_properties_encode(&filters[0], encoded) != LZMA_OK) throw std::runtime_error("lzma properties");
    properties.assign(reinterpret_cast<const char*>(encoded), sizeof encoded);
    // Content that does not compress can grow, so the buffer has half as much again and 4096 bytes
    // to spare; without enough room the encoder returns an error and this throws.
    std::string packed(content.size() + content.size() / 2 + 4096, '\0');
    std::size_t written = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(content.data()), content.size(),
                               reinterpret_cast<std::uint8_t*>(packed.data()), &written, packed.size()) != LZMA_OK)
        throw std::runtime_error("lzma encoding");
    packed.resize(written);
    return packed;
}

// Widens each byte to one UTF-16 unit, which is right for ASCII names only. The cast to unsigned
// char keeps a negative char from being sign-extended into the high byte.
void put_utf16_name(std::string& out, const std::string& name) {
    for (const char c : name) put_le(out, static_cast<unsigned char>(c), 2);
    put_le(out, 0, 2);
}

}  // namespace

std::string seven_zip(const std::vector<seven_zip_block>& blocks, const std::string& archive_properties,
                      const std::string& file_properties) {
    // These are filled side by side, one item per block in the same order, because the header
    // lists each kind of value in a run of its own and a reader pairs them by position.
    std::string packed_streams, pack_sizes, folders, unpack_sizes, names;
    for (const seven_zip_block& block : blocks) {
        std::string properties;
        std::string packed = lzma_packed(block.content, properties);
        // The noise replaces the bytes in place, so the length still agrees with the packed size
        // written below.
        if (block.garbage)
            for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<char>(i * 131 + 7);
        // The encoder's own dictionary size is cut out of the five property bytes and the block's
        // is appended in its place. Only the claim changes: the content stays packed as before, so
        // a block can name 128 MiB while holding 4096 bytes.
        properties.replace(1, 4, std::string());
        put_le(properties, block.dictionary, 4);
        packed_streams += packed;
        put_number(pack_sizes, packed.size());
        folders += std::string("\x01\x23\x03\x01\x01\x05", 6) + properties;  // one coder: LZMA, with properties
        // Zero means no claim, so a claimed size of zero cannot be asked for here.
        put_number(unpack_sizes, block.claimed != 0 ? block.claimed : block.content.size());
        put_utf16_name(names, block.name);
    }
    std::string header = "\x01";  // the header
    // Single zero bytes are added as a char, and literals that hold zeros are given their length,
    // since a plain literal would end at its first zero.
    if (!archive_properties.empty()) header += "\x02" + archive_properties + '\0';
    header += "\x04\x06";  // its streams, their packed sizes
    put_number(header, 0);
    put_number(header, blocks.size());
    header += "\x09" + pack_sizes;
    header += '\0';
    header += "\x07\x0B";  // the blocks
    put_number(header, blocks.size());
    header += '\0';
    header += folders + "\x0C" + unpack_sizes;
    header += '\0';
    header += std::string("\x08\x00\x00", 3);  // one entry per block; the end of the streams
    header += "\x05";                          // the entries: their names
    put_number(header, blocks.size());
    header += "\x11";
    // The one byte more is the zero that stands before the names.
    put_number(header, names.size() + 1);
    header += '\0' + names;
    header += file_properties;
    // The first zero ends the list of file properties, the second the header.
    header += std::string("\x00\x00", 2);

    return seven_zip_around(packed_streams, header);
}

// The start is 32 bytes: 8 of signature and version, 4 of checksum, and 20 that give the header's
// place, size and CRC. The place is counted from the end of those 32 bytes, so it equals the size
// of the packed streams. Both checksums are computed from what is passed in, so a malformed header
// still passes them and is refused for its content.
std::string seven_zip_around(const std::string& packed_streams, const std::string& header) {
    std::string next;
    put_le(next, packed_streams.size(), 8);
    put_le(next, header.size(), 8);
    put_le(next, crc_of(header), 4);
    std::string start = std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    put_le(start, crc_of(next), 4);
    return start + next + packed_streams + header;
}

std::string seven_zip_with_encrypted_header() {
    // Nothing is really encrypted: a reader has to stop at the coder named in the header, before
    // these filler bytes matter.
    const std::string sealed(48, '\x5A');  // what the password would open
    std::string header = "\x17\x06";       // a packed header: where its packed stream is
    put_number(header, 0);
    put_number(header, 1);
    header += "\x09";
    put_number(header, sealed.size());
    header += std::string("\x00\x07\x0B\x01\x00", 5);                  // one block, in the header
    header += std::string("\x01\x24\x06\xF1\x07\x01\x02\x00\x00", 9);  // one coder: AES, two bytes of properties
    header += "\x0C";
    put_number(header, 40);
    header += std::string("\x00\x00", 2);
    return seven_zip_around(sealed, header);
}

std::uint32_t crc32_of(const std::string& content) { return crc_of(content); }

std::string crc32_hex(const std::string& content) {
    // Eight digits and the terminating zero; the padding keeps leading zeros, so 0x1A2B becomes
    // 00001a2b.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc_of(content));
    return text;
}

std::string deflated(const std::string& content) {
    z_stream stream{};
    // Negative window bits make zlib leave out its own header and trailer, which a zip entry does
    // not have.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so the single call with Z_FINISH can take all
    // the input and end the stream.
    std::string packed(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::string zip_of(const std::vector<zip_member>& members) {
    std::string locals, central;
    for (const zip_member& m : members) {
        // The fields that the local header and the directory share are written by one function, so
        // a false size or CRC is the same in both. They take 26 bytes, which with the 4 of the
        // signature make the 30-byte local header that overlapping_zip counts on.
        const auto common = [&](std::string& out) {
            put_le(out, 20, 2);  // version needed
            put_le(out, 0, 2);   // flags
            put_le(out, m.method, 2);
            put_le(out, 0, 2);  // time
            put_le(out, 0x21, 2);
            put_le(out, m.crc, 4);
            put_le(out, m.packed_size.value_or(static_cast<std::uint32_t>(m.packed.size())), 4);
            put_le(out, m.size, 4);
            put_le(out, m.name.size(), 2);
            put_le(out, 0, 2);  // no extra field
        };
        // Taken before the signature is added: the local headers open the file, so the length so
        // far is this entry's offset.
        const std::size_t header_at = locals.size();
        locals += "PK\x03\x04";
        common(locals);
        locals += m.name + m.packed;
        central += "PK\x01\x02";
        put_le(central, 20, 2);  // made by
        common(central);
        put_le(central, 0, 2);  // comment
        put_le(central, 0, 2);  // disk
        put_le(central, 0, 2);  // internal attributes
        put_le(central, 0, 4);  // external attributes
        put_le(central, m.header_at.value_or(static_cast<std::uint32_t>(header_at)), 4);
        central += m.name;
    }
    std::string end = "PK\x05\x06";
    put_le(end, 0, 2);
    put_le(end, 0, 2);
    put_le(end, members.size(), 2);
    put_le(end, members.size(), 2);
    put_le(end, central.size(), 4);
    put_le(end, locals.size(), 4);
    put_le(end, 0, 2);
    return locals + central + end;
}

// The CRC is that of the whole content, so only the unpacked size is false.
std::string zip_claiming(const std::string& name, const std::string& content, std::uint32_t claimed) {
    return zip_of({{name, deflated(content), 8, crc_of(content), claimed, std::nullopt, std::nullopt}});
}

std::string overlapping_zip(int entries) {
    const std::string zeros(std::size_t{2} << 20, '\0');
    const std::string kernel = deflated(zeros);
    std::vector<zip_member> bomb;
    for (int i = 0; i < entries; ++i) {
        const std::string name = "zero" + std::to_string(i) + ".smc";
        // Only the last entry stores the stream; the others claim the headers that follow them and
        // then the stream. Of 40 entries, zero38.smc claims the last header and name, 30 + 10
        // bytes, plus the stream, while the last claims just the stream.
        const auto headers_after =
            static_cast<std::uint32_t>(static_cast<std::size_t>(entries - 1 - i) * (30 + name.size()));
        bomb.push_back({name, i == entries - 1 ? kernel : std::string(), 8, 0, static_cast<std::uint32_t>(zeros.size()),
                        std::nullopt, static_cast<std::uint32_t>(headers_after + kernel.size())});
    }
    return zip_of(bomb);
}

// The bytes ahead of the noise are the coders' parameters, where the memory is asked for. The
// sound entry comes last, to show that reading goes on after a refusal.
std::string zip_of_greedy_methods(const std::string& image) {
    const std::string noise(64, '\x11');
    return zip_of({{"ppmd.smc", "\xF5\x0F" + noise, 98, 0, 65536, std::nullopt, std::nullopt},
                   {"lzma.smc", std::string("\x09\x14\x05\x00\x5D\x00\x00\x00\x08", 9) + noise, 14, 0, 65536,
                    std::nullopt, std::nullopt},
                   {"right.smc", deflated(image), 8, crc32_of(image), static_cast<std::uint32_t>(image.size()),
                    std::nullopt, std::nullopt}});
}

// Deflate packs zeros slightly more than 1000 to 1, so the sum passes 1000 times the file's size
// only near the end: four entries unpack to 120 MiB, five to 150 MiB. A change in the size or
// number of entries moves the one that is refused.
std::string zip_of_zeros() {
    const std::string zeros(std::size_t{30} << 20, '\0');
    const std::string packed = deflated(zeros);
    std::vector<zip_member> members;
    for (int i = 1; i <= 5; ++i)
        members.push_back({"zeros" + std::to_string(i) + ".smc", packed, 8, crc32_of(zeros),
                           static_cast<std::uint32_t>(zeros.size()), std::nullopt, std::nullopt});
    return zip_of(members);
}

// The format has to be set before the file is opened, and each entry's size before its header is
// written. Inside this function the parameter hides the function seven_zip.
void write_archive(const std::string& path, bool seven_zip,
                   const std::vector<std::pair<std::string, std::string>>& entries) {
    archive* writer = archive_write_new();
    if (seven_zip)
        archive_write_set_format_7zip(writer);
    else
        archive_write_set_format_zip(writer);
    archive_write_open_filename(writer, path.c_str());
    for (const auto& [name, bytes] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_write_header(writer, entry);
        archive_write_data(writer, bytes.data(), bytes.size());
        archive_entry_free(entry);
    }
    // Closing writes the directory that lists the entries, without which the file is no complete
    // archive.
    archive_write_close(writer);
    archive_write_free(writer);
}

}  // namespace hand_built
