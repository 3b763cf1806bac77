#pragma once

#include <cstdint>
#include <string>

#include "platform/profile_document.h"
#include "platform/status.h"

// The settings-file (profile) functions, each reading or writing the file once; the form of the
// file is profile_document's. The readers also answer from a document already read, so that a
// whole load reads and parses the file once.

// The key's value as an integer: blanks and one pair of outer quotes removed, then an optional
// sign, an optional 0x / 0o / 0b prefix and digits up to the first other character, wrapping
// modulo 2^32. Text that starts with no digit gives 0; a missing file, section or key, or an
// empty value, gives the default.
std::int32_t GetPrivateProfileIntA(const std::string& section, const std::string& key, std::int32_t default_value,
                                   const std::string& file);
std::int32_t GetPrivateProfileIntA(const std::string& section, const std::string& key, std::int32_t default_value,
                                   const platform::profile_document& document);

// The key's value (blanks at either end and one pair of matching outer quotes removed), or the
// default without its trailing blanks when the file, the section or the key is missing; cut to
// size - 1 characters, as a buffer of that size with its terminating null would hold it. The
// returned text's length is the count of characters copied.
std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& default_value, std::size_t size, const std::string& file);
std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& default_value, std::size_t size,
                                     const platform::profile_document& document);

// Stores value under key, creating the file, the section and the key where they are missing.
// Everything else in the file is kept byte for byte; an existing key keeps its spelling; a new
// key follows the last key of its section; a new section goes at the end. The file is replaced
// atomically. A section, key or value holding CR or LF is refused, so no value can add lines.
platform::Status WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                            const std::string& value, const std::string& file);
