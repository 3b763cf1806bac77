// The reading of a 7z archive's header from arbitrary bytes: the blocks' dictionaries are told,
// or the reason why not, and nothing is unpacked past the limits; then the reading of its images,
// planned from those blocks. The input's CRCs are made right
// where it names a header inside itself, so that the fuzzer reaches past them.
#include <zlib.h>

#include <fstream>

#include "archive/archive_digests.h"
#include "archive/seven_zip_header.h"
#include "fuzz_input.h"

namespace {

std::uint64_t little_endian(const std::string& bytes, std::size_t at, int length) {
    std::uint64_t value = 0;
    for (int i = 0; i < length; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]))
                 << (8 * i);
    return value;
}

void put_crc(std::string& bytes, std::size_t at, std::size_t from, std::size_t length) {
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + from), static_cast<uInt>(length));
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string archive(reinterpret_cast<const char*>(data), size);
    const std::string signature("7z\xBC\xAF\x27\x1C", 6);
    const bool signed_archive = size >= 32 && archive.compare(0, 6, signature) == 0;
    if (signed_archive) {
        const std::uint64_t offset = little_endian(archive, 12, 8), length = little_endian(archive, 20, 8);
        if (offset <= size && length <= size - 32 && 32 + offset + length <= size)
            put_crc(archive, 28, static_cast<std::size_t>(32 + offset), static_cast<std::size_t>(length));
        put_crc(archive, 8, 12, 20);
    }
    const std::string file = scratch_file("archive.7z");
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << archive; }
    const archives::seven_zip_header header = archives::read_seven_zip_header(file);
    FUZZ_CHECK(header.found == signed_archive);
    FUZZ_CHECK(header.status.ok() || header.entry_memory.empty());
    FUZZ_CHECK(header.status.ok() || !header.status.reason().empty());
    FUZZ_CHECK(header.entry_block.size() == header.entry_memory.size());
    const platform::Status read = archives::verify_archive(
        file, true, loadermod::scored_places(), [](const std::string&, const digest::image_report& image) {
            FUZZ_CHECK(image.status.ok() || !image.status.reason().empty());
        });
    FUZZ_CHECK(read.ok() || !read.reason().empty());
    return 0;
}
