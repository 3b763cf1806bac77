/*
 * Loads libcrypto once per process and fills a table with the functions that a SHA-1 digest needs.
 */
#include "digest/crypto_library.h"

namespace verify {

const loaded_crypto_library& load_crypto_library() {
    // The outcome is kept for good, a failure included, so a later call does not try again. A new
    // function needs both a field and a look-up here.
    static const loaded_crypto_library library = platform::load_library<crypto_library>(
        YAKRO_LIBCRYPTO_SONAME, "SHA-1 cannot be made", [](platform::shared_library& from, crypto_library& f) {
            from.look_up("EVP_MD_CTX_new", f.context_new);
            from.look_up("EVP_MD_CTX_free", f.context_free);
            from.look_up("EVP_sha1", f.sha1);
            from.look_up("EVP_DigestInit_ex", f.init);
            from.look_up("EVP_DigestUpdate", f.update);
            from.look_up("EVP_DigestFinal_ex", f.final);
        });
    return library;
}

}  // namespace verify
