#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Archives written byte by byte, for what no archiver writes on purpose.
namespace hand_built {

// A block of a 7z archive holding one entry, packed with LZMA under a dictionary of dictionary
// bytes as its header names it. With garbage, the block's packed bytes are noise instead, which
// an attempt to unpack them would find damaged.
struct seven_zip_block {
    std::string name;
    std::string content;
    std::uint32_t dictionary = 1 << 20;
    bool garbage = false;
    std::uint64_t claimed = 0;  // the unpacked size the header claims, where not the content's
};

// archive_properties, when given, stand in the header as its archive properties (without their
// id and end); file_properties are added to the files' list as they are.
std::string seven_zip(const std::vector<seven_zip_block>& blocks, const std::string& archive_properties = "",
                      const std::string& file_properties = "");

// A 7z archive of the packed streams and the header given byte by byte.
std::string seven_zip_around(const std::string& packed_streams, const std::string& header);

// A 7z archive whose header is packed with the AES coder, as an archiver keeps the names of an
// archive made with a password secret.
std::string seven_zip_with_encrypted_header();

// An entry of a hand-built zip: its packed bytes as they are stored, and what its headers say.
// Where header_at is given, the directory points there instead of at the entry's own header;
// where packed_size is, the headers claim that many packed bytes.
struct zip_member {
    std::string name;
    std::string packed;
    std::uint16_t method = 8;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    std::optional<std::uint32_t> header_at;
    std::optional<std::uint32_t> packed_size;  // claimed in place of the packed bytes' own size
};

std::string zip_of(const std::vector<zip_member>& members);

// The CRC32 of content, as a zip's headers give it.
std::uint32_t crc32_of(const std::string& content);
// The same as a dump list writes it: eight lowercase hex digits.
std::string crc32_hex(const std::string& content);

// content packed with raw deflate, as zip keeps it.
std::string deflated(const std::string& content);

// A zip archive of one deflated entry whose headers claim claimed bytes, whatever content is.
std::string zip_claiming(const std::string& name, const std::string& content, std::uint32_t claimed);

// A zip bomb of overlapping files: entries zero0.smc ... whose packed data all runs over the
// headers after them into one deflated stream of 2 MiB of zeros at the end.
std::string overlapping_zip(int entries);

// A zip of ppmd.smc and lzma.smc, whose methods ask for more memory than any image needs, and
// image as right.smc.
std::string zip_of_greedy_methods(const std::string& image);

// A zip of five entries zeros1.smc ... zeros5.smc of 30 MiB of zeros each, which pack a
// thousandfold.
std::string zip_of_zeros();

// Writes a zip or 7z archive of the entries (name, bytes), as a collection's archiver would.
void write_archive(const std::string& path, bool seven_zip,
                   const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace hand_built
