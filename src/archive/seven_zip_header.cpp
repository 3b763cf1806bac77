/*
 * Works out from a 7z archive's header alone what memory each entry's block needs, and which block
 * and name the entry has. The 32-byte start, checked by its CRC, says where the header lies; the
 * header, checked by a CRC of its own, is unpacked first where it is packed itself. A cursor then
 * walks it forwards, through the blocks' coders and then the files' list, and entries are dealt
 * out to blocks in order. Anything out of order or out of bounds throws malformed, which the one
 * public function turns into a status with emptied lists.
 */
#include "archive/seven_zip_header.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "archive/archive_limits.h"
#include "digest/crc32.h"
#include "platform/optional_libraries.h"
#include "text/little_endian.h"
#include "text/utf8.h"

namespace archives {
namespace {

// The property numbers of the header.
enum property : std::uint8_t {
    // The enumeration is unscoped, so in the functions below bare names such as end, size and crc
    // mean these numbers unless a local hides them.
    end = 0x00,
    header = 0x01,
    archive_properties = 0x02,
    additional_streams_info = 0x03,
    main_streams_info = 0x04,
    files_info = 0x05,
    pack_info = 0x06,
    unpack_info = 0x07,
    substreams_info = 0x08,
    size = 0x09,
    crc = 0x0A,
    folder = 0x0B,
    coders_unpack_size = 0x0C,
    num_unpack_stream = 0x0D,
    empty_stream = 0x0E,
    empty_file = 0x0F,
    anti = 0x10,
    names = 0x11,
    // This and the next three must stay consecutive: read_files picks them out by range.
    creation_time = 0x12,
    access_time = 0x13,
    write_time = 0x14,
    attributes = 0x15,
    encoded_header = 0x17,
};

constexpr std::array<unsigned char, 6> signature = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
// Positions in the archive, of the header and of packed streams alike, are counted from the end of
// these bytes, so this is added before each seek.
constexpr std::size_t signature_header_size = 32;

// A header larger than this is no header of a collection's archive.
constexpr std::uint64_t largest_header = std::uint64_t{16} << 20;

// The message ends up as the text of the corrupt status that callers see, so it is worded for the
// user.
struct malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The header is packed, and the library that unpacks it cannot be loaded.
struct library_missing {
    // Kept apart from malformed so that the loader's own reason reaches the caller, not a claim
    // that the archive is corrupt.
    platform::Status why;
};

struct coder {
    std::vector<unsigned char> id;
    std::vector<unsigned char> properties;
    std::uint64_t out_streams = 1;
};

// A block of the archive: its coders, unpacked in one stream.
struct folder_info {
    std::vector<coder> coders;
    std::vector<std::uint64_t> unpack_sizes;  // one per coder output
    bool crc_known = false;
    // Stays 1 when the header gives no stream counts, which means one entry to a block.
    std::uint64_t entry_streams = 1;
};

// pack_position and pack_sizes are used only to find a packed header; the files' list needs only
// the folders.
struct streams_info {
    std::uint64_t pack_position = 0;
    std::vector<std::uint64_t> pack_sizes;
    std::vector<folder_info> folders;
};

// Reads the header's bytes front to back. at_ never passes the end, so the subtractions from the
// size below cannot wrap.
class cursor {
   public:
    explicit cursor(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

    std::uint8_t byte() {
        if (at_ >= bytes_.size()) throw malformed("the header ends early");
        return bytes_[at_++];
    }

    // A number of one to nine bytes: the first byte's leading ones count the bytes that follow.
    std::uint64_t number() {
        const std::uint8_t first = byte();
        std::uint64_t value = 0;
        for (int i = 0, mask = 0x80; i < 8; ++i, mask >>= 1) {
            // The low bits left in the first byte are the number's highest ones. For 0x81 0x02,
            // one byte follows: value is 0x02, and the 1 left in 0x81 goes above it, giving 0x102,
            // or 258. A first byte of 0xFF leaves no such bits, and the eight bytes after it are
            // the whole number.
            if ((first & mask) == 0) return value | (static_cast<std::uint64_t>(first & (mask - 1)) << (8 * i));
            value |= static_cast<std::uint64_t>(byte()) << (8 * i);
        }
        return value;
    }

    // A count of things that each take at least one byte of what is left.
    std::uint64_t count() {
        // Counts size vectors and bound loops, so this check keeps a short header from asking for
        // a huge allocation.
        const std::uint64_t n = number();
        if (n > bytes_.size() - at_ + 1) throw malformed("a count is larger than the header");
        return n;
    }

    std::vector<unsigned char> bytes(std::uint64_t n) {
        // Compares with what is left instead of adding n to at_, since n comes from the header and
        // the sum could overflow.
        if (n > bytes_.size() - at_) throw malformed("the header ends early");
        std::vector<unsigned char> taken(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                                         bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += static_cast<std::size_t>(n);
        return taken;
    }

    void skip(std::uint64_t n) { bytes(n); }

    // Flags are packed from the highest bit down, and the last byte is padded: ten items take two
    // bytes, and a first byte of 0xA0 sets items 0 and 2.
    std::vector<bool> bits(std::uint64_t n) {
        std::vector<bool> set;
        std::uint8_t current = 0;
        for (std::uint64_t i = 0; i < n; ++i) {
            if (i % 8 == 0) current = byte();
            set.push_back((current & (0x80 >> (i % 8))) != 0);
        }
        return set;
    }

    // Which of n items have a CRC, after which the CRCs themselves.
    std::vector<bool> digests(std::uint64_t n) {
        // Checked before the vector is made, because with the byte that marks all items as
        // defined, n items take no flag bytes that would run out first.
        if (n / 8 > bytes_.size() - at_) throw malformed("a count is larger than the header");
        const std::vector<bool> defined = byte() != 0 ? std::vector<bool>(n, true) : bits(n);
        skip(4 * static_cast<std::uint64_t>(std::count(defined.begin(), defined.end(), true)));
        return defined;
    }

    void expect(std::uint8_t id) {
        if (byte() != id) throw malformed("the header is not in the expected order");
    }

    // Looks without moving, for an optional part whose absence leaves the byte to the next reader.
    std::uint8_t peek() {
        if (at_ >= bytes_.size()) throw malformed("the header ends early");
        return bytes_[at_];
    }

    std::size_t position() const { return at_; }

   private:
    // Only a reference: the vector must outlive the cursor and stay unchanged while it reads.
    const std::vector<unsigned char>& bytes_;
    std::size_t at_ = 0;
};

// The four bytes at at, which the vector must hold.
std::uint32_t word_at(const std::vector<unsigned char>& bytes, std::size_t at) {
    // at() on the last of the four bytes checks the bounds of all of them. It throws out_of_range,
    // which read_seven_zip_header does not catch, so callers must know that the vector is long
    // enough.
    return static_cast<std::uint32_t>(text::little_endian(&bytes.at(at + 3) - 3, 4));
}

std::uint32_t crc_of(const unsigned char* bytes, std::size_t length) { return digest::crc32_update(0, bytes, length); }

// Reads one block's coders, then the pairs that bind one coder's output to another's input, then
// the inputs fed from the file. The pairs and inputs are only stepped over, since memory depends
// on the coders alone, but they must be read exactly for the cursor to reach the next block.
folder_info read_folder(cursor& in) {
    folder_info f;
    std::uint64_t in_streams = 0, out_streams = 0;
    const std::uint64_t coders = in.count();
    if (coders == 0 || coders > 64) throw malformed("a block has no coders or too many");
    for (std::uint64_t i = 0; i < coders; ++i) {
        // The low four bits give the length of the coder's id, 0x10 says that stream counts
        // follow, and 0x20 that properties do. Without 0x10 the coder has one input and one
        // output.
        const std::uint8_t flags = in.byte();
        if ((flags & 0x80) != 0) throw malformed("a block names alternative coders");
        coder c;
        c.id = in.bytes(static_cast<std::uint64_t>(flags & 0x0F));
        std::uint64_t coder_in = 1;
        if ((flags & 0x10) != 0) {
            coder_in = in.count();
            c.out_streams = in.count();
        }
        if ((flags & 0x20) != 0) c.properties = in.bytes(in.count());
        in_streams += coder_in;
        out_streams += c.out_streams;
        f.coders.push_back(std::move(c));
    }
    if (out_streams == 0 || out_streams > 64 || in_streams > 64) throw malformed("a block's streams do not add up");
    // Every output but the final one feeds another coder, so there is one pair fewer than there
    // are outputs.
    for (std::uint64_t i = 0; i + 1 < out_streams; ++i) {
        in.number();
        if (in.number() >= out_streams) throw malformed("a block binds a stream it does not have");
    }
    if (in_streams < out_streams - 1) throw malformed("a block's streams do not add up");
    // Inputs not bound to an output come from the file. A coder with four inputs, three of them
    // fed by coders with one input each, makes 7 inputs and 4 outputs: 3 pairs, and 4 packed
    // streams. A single packed stream needs no index, so none is written for it.
    const std::uint64_t pack_streams = in_streams - (out_streams - 1);
    if (pack_streams > 1)
        for (std::uint64_t i = 0; i < pack_streams; ++i) in.number();
    // The sizes come later, after all blocks are described; the length set here tells
    // read_unpack_info how many to read for this block.
    f.unpack_sizes.assign(out_streams, 0);
    return f;
}

void read_unpack_info(cursor& in, streams_info& info) {
    in.expect(folder);
    const std::uint64_t folders = in.count();
    if (in.byte() != 0) throw malformed("the blocks are kept outside the header");
    for (std::uint64_t i = 0; i < folders; ++i) info.folders.push_back(read_folder(in));
    in.expect(coders_unpack_size);
    for (folder_info& f : info.folders)
        for (std::uint64_t& out_size : f.unpack_sizes) out_size = in.number();
    // The CRC list is optional. Which blocks have one matters later, as it decides how many CRCs
    // the substreams part holds.
    if (in.peek() == crc) {
        in.byte();
        const std::vector<bool> defined = in.digests(info.folders.size());
        for (std::size_t i = 0; i < defined.size(); ++i) info.folders[i].crc_known = defined[i];
    }
    in.expect(end);
}

void read_substreams_info(cursor& in, streams_info& info) {
    std::uint8_t id = in.byte();
    if (id == num_unpack_stream) {
        for (folder_info& f : info.folders) f.entry_streams = in.count();
        id = in.byte();
    }
    if (id == size) {
        // A block's last entry has no size written, as it is what remains of the block: three
        // entries store two sizes, and one entry stores none.
        for (const folder_info& f : info.folders)
            for (std::uint64_t i = 1; i < f.entry_streams; ++i) in.number();
        id = in.byte();
    }
    if (id == crc) {
        std::uint64_t unknown = 0;
        // A block of one entry with a known CRC has already given that entry's CRC, so it is not
        // repeated. With such a block and another of three entries, three CRCs are listed here.
        for (const folder_info& f : info.folders)
            if (f.entry_streams != 1 || !f.crc_known) unknown += f.entry_streams;
        in.digests(unknown);
        id = in.byte();
    }
    if (id != end) throw malformed("the header is not in the expected order");
}

// The three parts are each optional but come in a fixed order. id holds the number read ahead, so
// a part that is absent or misplaced falls through to the final check, which accepts nothing but
// end.
streams_info read_streams_info(cursor& in) {
    streams_info info;
    std::uint8_t id = in.byte();
    if (id == pack_info) {
        info.pack_position = in.number();
        const std::uint64_t streams = in.count();
        for (std::uint8_t part = in.byte(); part != end; part = in.byte()) {
            if (part == size)
                for (std::uint64_t i = 0; i < streams; ++i) info.pack_sizes.push_back(in.number());
            else if (part == crc)
                in.digests(streams);
            else
                throw malformed("the header is not in the expected order");
        }
        id = in.byte();
    }
    if (id == unpack_info) {
        read_unpack_info(in, info);
        id = in.byte();
    }
    if (id == substreams_info) {
        read_substreams_info(in, info);
        id = in.byte();
    }
    if (id != end) throw malformed("the header is not in the expected order");
    return info;
}

// The memory a coder asks for to unpack: its dictionary, or its model.
std::uint64_t coder_memory(const coder& c) {
    using bytes = std::vector<unsigned char>;
    // The ids of LZMA and PPMd. Both keep one byte of settings first and then the memory size as
    // four little-endian bytes, hence the offset of 1 and the least length of 5.
    if ((c.id == bytes{0x03, 0x01, 0x01} || c.id == bytes{0x03, 0x04, 0x01}) && c.properties.size() >= 5)
        return word_at(c.properties, 1);
    if (c.id == bytes{0x21} && !c.properties.empty()) {
        const unsigned bits = c.properties[0] & 0x3F;
        if (bits >= 40) return std::uint64_t{0xFFFFFFFF};
        // LZMA2 packs its dictionary size into one byte, as 2 or 3 times a power of two: 24 gives
        // 2 << 23, or 16 MiB, and 25 gives 3 << 23, or 24 MiB. From 40 on the size is taken as the
        // largest 32-bit value.
        return std::uint64_t{2 | (bits & 1)} << (bits / 2 + 11);
    }
    // Other coders, and the ones above with too few properties, count as asking for nothing.
    return 0;
}

// Takes the largest single request among the block's coders, not their sum.
std::uint64_t folder_memory(const folder_info& f) {
    std::uint64_t memory = 0;
    for (const coder& c : f.coders) memory = std::max(memory, coder_memory(c));
    return memory;
}

// Unpacks a packed header: one block of one coder, stored, LZMA or LZMA2, as archivers write
// them. Its size and its dictionary are checked before anything is unpacked.
std::vector<unsigned char> unpacked_header(std::ifstream& file, const streams_info& info) {
    // 7-Zip's AES coder: an archive whose names are kept secret as well as its data.
    const std::vector<unsigned char> aes{0x06, 0xF1, 0x07, 0x01};
    // Comes before the check for a single coder, so that an encrypted header that also has a
    // compressing coder is reported as encrypted and not as an unexpected layout.
    for (const folder_info& f : info.folders)
        for (const coder& c : f.coders)
            if (c.id == aes) throw malformed("its header is encrypted, and it is not read without the password");
    if (info.folders.size() != 1 || info.folders[0].coders.size() != 1 || info.pack_sizes.size() != 1)
        throw malformed("the packed header is not one block of one coder");
    const folder_info& f = info.folders[0];
    const coder& c = f.coders[0];
    const std::uint64_t packed = info.pack_sizes[0], unpacked = f.unpack_sizes.at(0);
    // Both sizes are the header's own claims and size the buffers below, so they are bounded
    // before anything is allocated.
    if (packed > largest_header || unpacked > largest_header) throw malformed("the header is too large");
    if (folder_memory(f) > largest_image)
        throw malformed("the header's dictionary is larger than " + std::string(largest_image_words));
    std::vector<unsigned char> input(static_cast<std::size_t>(packed));
    file.seekg(static_cast<std::streamoff>(signature_header_size + info.pack_position));
    if (!file.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(packed)))
        throw malformed("the packed header lies past the end of the file");
    using bytes = std::vector<unsigned char>;
    if (c.id == bytes{0x00}) {
        if (packed != unpacked) throw malformed("the stored header's sizes differ");
        return input;
    }
    // liblzma reads filters up to an entry with the id LZMA_VLI_UNKNOWN, so the second element
    // must stay.
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (c.id == bytes{0x21})
        filters[0].id = LZMA_FILTER_LZMA2;
    else if (c.id != bytes{0x03, 0x01, 0x01})
        throw malformed("the header is packed by a coder this program does not unpack");
    const auto& lzma = platform::load_lzma_library();
    if (!lzma.status) throw library_missing{lzma.status};
    if (lzma.functions.lzma_properties_decode(&filters[0], nullptr, c.properties.data(), c.properties.size()) !=
        LZMA_OK)
        throw malformed("the header's coder properties are not valid");
    lzma_stream stream = LZMA_STREAM_INIT;
    // The raw decoder is used because a 7z archive holds the bare compressed stream, with no .xz
    // or .lzma container around it; the filter's settings come from the coder's properties
    // instead.
    const lzma_ret started = lzma.functions.lzma_raw_decoder(&stream, filters);
    free(filters[0].options);  // liblzma allocated them with malloc
    if (started != LZMA_OK) throw malformed("the header cannot be unpacked");
    std::vector<unsigned char> output(static_cast<std::size_t>(unpacked));
    stream.next_in = input.data();
    stream.avail_in = input.size();
    stream.next_out = output.data();
    stream.avail_out = output.size();
    lzma_ret result = LZMA_OK;
    // Stops as soon as the output is full or the input is used up, so neither a truncated stream
    // nor one longer than declared can keep the loop going.
    while (result == LZMA_OK && stream.avail_out > 0 && stream.avail_in > 0)
        result = lzma.functions.lzma_code(&stream, LZMA_RUN);
    // LZMA_OK is enough once the output is full, since a raw LZMA stream need not carry an end
    // marker. Output that falls short means damage.
    const bool complete = stream.avail_out == 0 && (result == LZMA_OK || result == LZMA_STREAM_END);
    // Released before the throw below, so that the decoder's memory is freed on both outcomes.
    lzma.functions.lzma_end(&stream);
    if (!complete) throw malformed("the packed header is damaged");
    return output;
}

// The UTF-8 form of UTF-16LE text; a lone surrogate stands as U+FFFD.
std::string utf8_of_utf16(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t to) {
    std::string text;
    const auto unit = [&](std::size_t at) { return static_cast<std::uint32_t>(text::little_endian(&bytes[at], 2)); };
    for (std::size_t at = from; at + 1 < to; at += 2) {
        std::uint32_t code = unit(at);
        if (code >= 0xD800 && code <= 0xDBFF && at + 3 < to && unit(at + 2) >= 0xDC00 && unit(at + 2) <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200, or U+1F600. The
            // extra step of 2 keeps the second half from being read again as a lone surrogate.
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        text::append_utf8(text, code);
    }
    return text;
}

// The names of the files' list: NUL-terminated UTF-16LE texts.
std::vector<std::string> read_names(cursor& in, std::uint64_t files, std::uint64_t length) {
    // The first byte says whether the names are stored elsewhere; it is part of the declared
    // length, hence length - 1 below.
    if (length == 0 || in.byte() != 0) throw malformed("the names are kept outside the header");
    const std::vector<unsigned char> bytes = in.bytes(length - 1);
    std::vector<std::string> read;
    std::size_t start = 0;
    // Moves by whole UTF-16 units, so a zero byte that is half of a character, as in most Latin
    // letters, does not end a name.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        if (bytes[at] != 0 || bytes[at + 1] != 0) continue;
        read.push_back(utf8_of_utf16(bytes, start, at));
        start = at + 2;
    }
    // The second test catches a last name without its terminator and an odd byte left over.
    if (read.size() != files || start != bytes.size()) throw malformed("the names do not match the files");
    return read;
}

// The memory each entry's block asks for, its block, and the entries' names, from the files' list
// and the blocks. The archive reader reads some properties by what they hold and others by the size they
// declare: a property whose size and contents disagree would be read two ways, and is refused.
void read_files(cursor& in, const streams_info& info, seven_zip_header& read) {
    const std::uint64_t files = in.count();
    std::vector<bool> without_data(files, false);
    for (std::uint64_t id = in.number(); id != end; id = in.number()) {
        const std::uint64_t length = in.number();
        const std::size_t start = in.position();
        if (id == empty_stream) {
            // One bit per file, set for those without data, such as directories.
            without_data = in.bits(files);
        } else if (id == empty_file || id == anti) {
            // These flags cover only the files marked by the empty-stream property, which
            // therefore has to come first. Otherwise the count is 0, and flags that hold any bytes
            // fail the length check below.
            in.bits(static_cast<std::uint64_t>(std::count(without_data.begin(), without_data.end(), true)));
        } else if (id == names) {
            read.entry_names = read_names(in, files, length);
        } else if (id >= creation_time && id <= attributes) {
            // Times take 8 bytes for each file that has one and attributes take 4, after the flags
            // and a byte that must be 0. Write times for all of three files thus make 1 + 1 + 24 =
            // 26 bytes.
            const std::vector<bool> defined = in.byte() != 0 ? std::vector<bool>(files, true) : in.bits(files);
            if (in.byte() != 0) throw malformed("a property is kept outside the header");
            in.skip(static_cast<std::uint64_t>(std::count(defined.begin(), defined.end(), true)) *
                    (id == attributes ? 4 : 8));
        } else {
            in.skip(length);
        }
        if (in.position() - start != length) throw malformed("a property's declared size does not match what it holds");
    }
    // block is the next block to open, so the current one is block - 1, and entries with data use
    // up its streams in order. With blocks of 2, 0 and 1 streams, and files of which only the
    // second has no data, four files get blocks 0, none, 0 and 2.
    std::size_t block = 0;
    std::uint64_t left_in_block = 0;
    for (std::uint64_t i = 0; i < files; ++i) {
        if (without_data[i]) {
            // Files without data still get an element in both lists, so that indexes match the
            // archive's entries.
            read.entry_memory.push_back(0);
            read.entry_block.emplace_back();
            continue;
        }
        // A loop and not a single test, because a block may hold no entries and is then passed
        // over.
        while (left_in_block == 0) {
            if (block >= info.folders.size()) throw malformed("more entries have data than the blocks hold");
            left_in_block = info.folders[block++].entry_streams;
        }
        --left_in_block;
        read.entry_memory.push_back(folder_memory(info.folders[block - 1]));
        read.entry_block.emplace_back(block - 1);
    }
}

// A file too short for the whole start fails the read and so counts as no 7z archive, not as a
// damaged one.
bool has_signature(std::ifstream& file, std::vector<unsigned char>& start) {
    return file.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size())) &&
           std::equal(signature.begin(), signature.end(), start.begin());
}

void read_entries(std::ifstream& file, const std::vector<unsigned char>& start, seven_zip_header& read) {
    // The CRC at byte 8 covers the 20 bytes from 12 on: the header's offset, its length and its
    // CRC. It is checked before any of them is used.
    if (crc_of(start.data() + 12, 20) != word_at(start, 8)) throw malformed("the archive's start is damaged");
    const std::uint64_t offset = std::uint64_t{word_at(start, 12)} | std::uint64_t{word_at(start, 16)} << 32;
    const std::uint64_t length = std::uint64_t{word_at(start, 20)} | std::uint64_t{word_at(start, 24)} << 32;
    // An archive without a header has no entries, and the lists stay empty.
    if (length == 0) return;
    // The bound on the offset keeps the sum in the seek below from overflowing.
    if (length > largest_header || offset > (std::uint64_t{1} << 62)) throw malformed("the header is too large");
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    file.seekg(static_cast<std::streamoff>(signature_header_size + offset));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
        throw malformed("the header lies past the end of the file");
    if (crc_of(bytes.data(), bytes.size()) != word_at(start, 28)) throw malformed("the header is damaged");
    // A packed header is unpacked once; a packed header inside it is not what archivers write.
    for (int level = 0;; ++level) {
        cursor in(bytes);
        const std::uint8_t id = in.byte();
        if (id == encoded_header && level == 0) {
            // Replaces the bytes that in refers to, so the loop starts over with a new cursor. On
            // the second round another packed header fails the check for header.
            bytes = unpacked_header(file, read_streams_info(in));
            continue;
        }
        if (id != header) throw malformed("the header is not in the expected order");
        std::uint8_t part = in.byte();
        // Archive properties and additional streams are read one way here and another by the
        // archive reader (which takes a property's size and not its data): no archiver writes
        // them, and an archive that holds them is not read at all.
        if (part == archive_properties) throw malformed("the header holds archive properties, which are not read");
        if (part == additional_streams_info) throw malformed("the header names additional streams, which are not read");
        streams_info info;
        if (part == main_streams_info) {
            info = read_streams_info(in);
            part = in.byte();
        }
        if (part == files_info) return read_files(in, info, read);
        if (part != end) throw malformed("the header is not in the expected order");
        return;
    }
}

}  // namespace

seven_zip_header read_seven_zip_header(const std::string& path) {
    seven_zip_header read;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        read.status = platform::Status::from_errno();
        return read;
    }
    std::vector<unsigned char> start(signature_header_size);
    read.found = has_signature(file, start);
    // Returns before the CRC library is asked for, so that a file of another kind is not failed
    // for lacking it.
    if (!read.found) return read;
    if (const platform::Status& crc = digest::crc32_available(); !crc) {
        read.status = crc;
        return read;
    }
    try {
        read_entries(file, start, read);
    } catch (const malformed& problem) {
        read.status = platform::Status::corrupt(problem.what());
    } catch (const library_missing& missing) {
        read.status = missing.why;
    } catch (const std::length_error&) {
        // Allocations sized by the header's counts may still fail; that is reported as a status
        // and not thrown at the caller.
        read.status = platform::Status::too_large("the header is too large");
    } catch (const std::bad_alloc&) {
        read.status = platform::Status::too_large("the header is too large");
    }
    // Entries listed before the header was found wrong are not what the archive holds.
    if (!read.status) {
        // found stays true, so the caller can tell a 7z archive that could not be read from a file
        // that is none.
        read.entry_memory.clear();
        read.entry_block.clear();
        read.entry_names.clear();
    }
    return read;
}

}  // namespace archives
