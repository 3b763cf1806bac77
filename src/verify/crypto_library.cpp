/*
 * Looks up at run time the OpenSSL functions that SHA-1 hashing needs and hands them out as a
 * table of function pointers with a status.
 */
#include "verify/crypto_library.h"

#include "platform/shared_library.h"

namespace verify {
namespace {

loaded_crypto_library loaded() {
    platform::shared_library library(YAKRO_LIBCRYPTO_SONAME);
    loaded_crypto_library result;
    crypto_library& f = result.functions;
    library.look_up("EVP_MD_CTX_new", f.context_new);
    library.look_up("EVP_MD_CTX_free", f.context_free);
    library.look_up("EVP_sha1", f.sha1);
    library.look_up("EVP_DigestInit_ex", f.init);
    library.look_up("EVP_DigestUpdate", f.update);
    library.look_up("EVP_DigestFinal_ex", f.final);
    if (!library.status())
        result.status =
            platform::Status::failure(library.status().error, "SHA-1 cannot be made: " + library.status().reason);
    return result;
}

}  // namespace

const loaded_crypto_library& load_crypto_library() {
    // Filled on the first call and shared by later ones. A failed load is kept as well, so its
    // status stays and the lookup is not repeated.
    static const loaded_crypto_library library = loaded();
    return library;
}

}  // namespace verify
