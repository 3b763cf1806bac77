#pragma once

#include <string>
#include <string_view>

namespace digest {

// What a dump list gives of a file as it is: its CRC32, MD5 and SHA-1 in lowercase hex.
struct dump_digests {
    std::string crc32;
    std::string md5;
    std::string sha1;
};

// Digests a file's bytes as they stream past, in one pass over each; digests_available() has
// said yes.
class dump_digest {
   public:
    dump_digest();
    ~dump_digest();
    dump_digest(const dump_digest&) = delete;
    dump_digest& operator=(const dump_digest&) = delete;

    void add(std::string_view bytes);
    dump_digests finish();

   private:
    unsigned crc_ = 0;
    void* md5_;  // OpenSSL's digest contexts
    void* sha1_;
};

}  // namespace digest
