#pragma once

#include <openssl/evp.h>

#include "platform/shared_library.h"

namespace verify {

// The functions of libcrypto that SHA-1 takes, looked up once, when the first digest is made:
// the library's many relocations would cost every run of the tool and the loader at start-up,
// also when nothing is digested.
struct crypto_library {
    decltype(&::EVP_MD_CTX_new) context_new;
    decltype(&::EVP_MD_CTX_free) context_free;
    decltype(&::EVP_sha1) sha1;
    decltype(&::EVP_DigestInit_ex) init;
    decltype(&::EVP_DigestUpdate) update;
    decltype(&::EVP_DigestFinal_ex) final;
};

// The library, loaded by its soname on the first call from any thread; or, where it cannot be
// loaded, the reason, which each image is then unreadable with.
using loaded_crypto_library = platform::loaded_library<crypto_library>;

const loaded_crypto_library& load_crypto_library();

}  // namespace verify
