#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <expat.h>
#include <lzma.h>
#include <openssl/evp.h>
#include <zlib.h>

#if defined(YAKRO_HAVE_ISAL)
#include <isa-l/crc.h>
#endif

#include "platform/shared_library.h"

// The libraries that only some runs need, each with the functions taken from it. Each function is
// named once: its member bears its name, its symbol is looked up by that name, and its type is
// the declaration in the library's own header, so that a name the header does not declare
// cannot compile, nor a call that does not fit its declaration.
// clang-format off
#define YAKRO_LIBARCHIVE_FUNCTIONS(F)                                                              \
    F(archive_read_new) F(archive_read_free) F(archive_read_support_format_zip)                    \
    F(archive_read_support_format_7zip) F(archive_read_open_fd) F(archive_read_next_header)        \
    F(archive_read_data_block) F(archive_read_data) F(archive_errno) F(archive_error_string)       \
    F(archive_format) F(archive_entry_pathname) F(archive_entry_pathname_utf8)                     \
    F(archive_entry_size_is_set) F(archive_entry_size) F(archive_entry_filetype)
#define YAKRO_LIBLZMA_FUNCTIONS(F)                                                                 \
    F(lzma_properties_decode) F(lzma_raw_decoder) F(lzma_code) F(lzma_end)
// Newer expat declares the line number of 64 bits and marks the older one deprecated.
#if defined(YAKRO_EXPAT_LINE_NUMBER64)
#define YAKRO_EXPAT_LINE_NUMBER XML_GetCurrentLineNumber64
#else
#define YAKRO_EXPAT_LINE_NUMBER XML_GetCurrentLineNumber
#endif
#define YAKRO_EXPAT_FUNCTIONS(F)                                                                   \
    F(XML_ParserCreate) F(XML_ParserFree) F(XML_SetUserData) F(XML_SetElementHandler)             \
    F(XML_SetCharacterDataHandler) F(XML_Parse) F(XML_StopParser) F(YAKRO_EXPAT_LINE_NUMBER)      \
    F(XML_GetErrorCode) F(XML_ErrorString)
#define YAKRO_LIBCRYPTO_FUNCTIONS(F)                                                               \
    F(EVP_MD_CTX_new) F(EVP_MD_CTX_free) F(EVP_sha1) F(EVP_md5) F(EVP_DigestInit_ex)              \
    F(EVP_DigestUpdate) F(EVP_DigestFinal_ex)
#define YAKRO_ZLIB_FUNCTIONS(F) F(crc32)
#define YAKRO_ISAL_FUNCTIONS(F) F(crc32_gzip_refl)
// clang-format on

#define YAKRO_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;

namespace platform {

// libarchive brings libxml2 and ICU with it, which every run would load at start-up otherwise.
struct archive_library {
    YAKRO_LIBARCHIVE_FUNCTIONS(YAKRO_LIBRARY_MEMBER)
};
// For a 7z archive's packed header.
struct lzma_library {
    YAKRO_LIBLZMA_FUNCTIONS(YAKRO_LIBRARY_MEMBER)
};
// For Logiqx XML lists.
struct expat_library {
    YAKRO_EXPAT_FUNCTIONS(YAKRO_LIBRARY_MEMBER)
};
// SHA-1: the library's many relocations would cost every start-up otherwise.
struct crypto_library {
    YAKRO_LIBCRYPTO_FUNCTIONS(YAKRO_LIBRARY_MEMBER)
};
// CRC32 where ISA-L is not installed.
struct zlib_library {
    YAKRO_ZLIB_FUNCTIONS(YAKRO_LIBRARY_MEMBER)
};
#if defined(YAKRO_HAVE_ISAL)
// CRC32 at six times zlib's speed, where it is installed.
struct isal_library {
    YAKRO_ISAL_FUNCTIONS(YAKRO_LIBRARY_MEMBER)
};
#endif

// Each library, loaded by its soname on the first call from any thread; or the reason it cannot
// be, which begins with what cannot be done without it.
const loaded_library<archive_library>& load_archive_library();
const loaded_library<lzma_library>& load_lzma_library();
const loaded_library<expat_library>& load_expat_library();
const loaded_library<crypto_library>& load_crypto_library();
const loaded_library<zlib_library>& load_zlib_library();
#if defined(YAKRO_HAVE_ISAL)
const loaded_library<isal_library>& load_isal_library();
#endif

}  // namespace platform
