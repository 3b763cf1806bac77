/*
 * Runs CRC32, MD5 and SHA-1 side by side over the same bytes: the constructor starts the two
 * libcrypto contexts, add feeds all three digests, and finish turns them into hex.
 */
#include "digest/dump_digest.h"

#include "digest/crc32.h"
#include "digest/hex_text.h"
#include "platform/optional_libraries.h"

namespace digest {
namespace {

const platform::crypto_library& crypto() { return platform::load_crypto_library().functions; }

void* started(const EVP_MD* kind) {
    EVP_MD_CTX* context = crypto().EVP_MD_CTX_new();
    crypto().EVP_DigestInit_ex(context, kind, nullptr);
    return context;
}

// Finalises the context, which can then take no more bytes, so finish is called once and after the
// last add. MD5 gives 16 bytes and so 32 digits, SHA-1 gives 20 bytes and so 40.
std::string finished(void* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    crypto().EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context), digest, &length);
    return hex_text(digest, length);
}

}  // namespace

dump_digest::dump_digest() : md5_(started(crypto().EVP_md5())), sha1_(started(crypto().EVP_sha1())) {}

dump_digest::~dump_digest() {
    crypto().EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(md5_));
    crypto().EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(sha1_));
}

void dump_digest::add(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The running CRC is passed back in, so the pieces may be cut anywhere.
    crc_ = digest::crc32_update(crc_, data, bytes.size());
    crypto().EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(md5_), data, bytes.size());
    crypto().EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(sha1_), data, bytes.size());
}

dump_digests dump_digest::finish() { return {crc32_text(crc_), finished(md5_), finished(sha1_)}; }

}  // namespace digest
