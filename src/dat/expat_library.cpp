/*
 * Loads expat once per process and fills a table with its functions, which callers reach through
 * load_expat_library().
 */
#include "dat/expat_library.h"

namespace verify {

const loaded_expat_library& load_expat_library() {
    // A static local is initialised once, even with several threads calling, and a failed load is
    // kept too. Each symbol's name must match its field's type, since the compiler cannot compare
    // the two.
    static const loaded_expat_library library = platform::load_library<expat_library>(
        YAKRO_LIBEXPAT_SONAME, "this XML cannot be read", [](platform::shared_library& from, expat_library& f) {
            from.look_up("XML_ParserCreate", f.parser_create);
            from.look_up("XML_ParserFree", f.parser_free);
            from.look_up("XML_SetUserData", f.set_user_data);
            from.look_up("XML_SetElementHandler", f.set_element_handler);
            from.look_up("XML_SetCharacterDataHandler", f.set_character_data_handler);
            from.look_up("XML_Parse", f.parse);
            from.look_up("XML_StopParser", f.stop_parser);
            from.look_up("XML_GetCurrentLineNumber", f.current_line_number);
            from.look_up("XML_GetErrorCode", f.error_code);
            from.look_up("XML_ErrorString", f.error_string);
        });
    return library;
}

}  // namespace verify
