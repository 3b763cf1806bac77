#pragma once

#include <cstdint>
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
};

std::string seven_zip(const std::vector<seven_zip_block>& blocks);

// A 7z archive of the packed streams and the header given byte by byte.
std::string seven_zip_around(const std::string& packed_streams, const std::string& header);

// A 7z archive whose header is packed with the AES coder, as an archiver keeps the names of an
// archive made with a password secret.
std::string seven_zip_with_encrypted_header();

// A zip archive of one deflated entry whose headers claim claimed bytes, whatever content is.
std::string zip_claiming(const std::string& name, const std::string& content, std::uint32_t claimed);

// Writes a zip or 7z archive of the entries (name, bytes), as a collection's archiver would.
void write_archive(const std::string& path, bool seven_zip,
                   const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace hand_built
