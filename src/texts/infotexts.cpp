/*
 * Builds two fixed texts, the key list and the product's details, with CR LF between the lines and
 * no line end after the last one.
 */
#include "texts/infotexts.h"

#include "product.h"

namespace texts {

std::string keychart() {
    const std::string crlf = "\r\n";
    std::string text = "KEYS" + crlf + crlf + "ESC = Exit Emulation" + crlf;
    for (const char* line : {"C = Select", "V = Start", "D = A", "X = B", "S = X", "Z = Y", "L = Top Left"}) text += line + crlf;
    return text + "E = Top Right";
}

std::string about() {
    const std::string crlf = "\r\n";
    return std::string(product::name) + " " + product::version + crlf + "by" + crlf + product::makeremail + crlf +
           product::makerweb + crlf + "++FREEWARE++";
}

}  // namespace texts
