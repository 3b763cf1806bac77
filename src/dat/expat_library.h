#pragma once

#include <expat.h>

#include "platform/shared_library.h"

namespace verify {

// The functions of expat that reading a Logiqx DAT file takes, looked up when the first such
// file is met: most runs read none.
struct expat_library {
    decltype(&::XML_ParserCreate) parser_create;
    decltype(&::XML_ParserFree) parser_free;
    decltype(&::XML_SetUserData) set_user_data;
    decltype(&::XML_SetElementHandler) set_element_handler;
    decltype(&::XML_SetCharacterDataHandler) set_character_data_handler;
    decltype(&::XML_Parse) parse;
    decltype(&::XML_StopParser) stop_parser;
    decltype(&::XML_GetCurrentLineNumber) current_line_number;
    decltype(&::XML_GetErrorCode) error_code;
    decltype(&::XML_ErrorString) error_string;
};

using loaded_expat_library = platform::loaded_library<expat_library>;

// The library, loaded by its soname on the first call from any thread; or the reason it cannot be.
const loaded_expat_library& load_expat_library();

}  // namespace verify
