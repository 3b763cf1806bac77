/*
 * Puts together two fixed texts, the key chart and the product details, with CR LF between their
 * lines.
 */
#include "messages/info_texts.h"

#include "product.h"

namespace messages {

std::string key_chart() {
    const std::string crlf = "\r\n";
    std::string text = "KEYS" + crlf + crlf + "ESC = Exit Emulation" + crlf;
    for (const char* line : {"C = Select", "V = Start", "D = A", "X = B", "S = X", "Z = Y", "L = Top Left"})
        text += line + crlf;
    // The last line stands outside the loop because each line inside it gets a line end.
    return text + "E = Top Right";
}

std::string about() {
    const std::string crlf = "\r\n";
    // The conversion to std::string lets + join the parts that follow as text.
    return std::string(product::name) + " " + product::version + crlf + "by" + crlf + product::maker_email + crlf +
           product::maker_web + crlf + "++FREEWARE++";
}

}  // namespace messages
