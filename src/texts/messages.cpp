/*
 * Puts together the wording of messages from names, counts and failure reasons; each function
 * returns a new string and shows nothing itself. Where a status is passed in, its reason stands
 * last, on a line of its own.
 */
#include "texts/messages.h"

namespace texts {

std::string settingsnotsaved(const std::string& inifile, const platform::Status& status) {
    return "The settings could not be saved to " + inifile + ":\r\n" + status.reason;
}

std::string listnotwritten(const std::string& name, const platform::Status& status) {
    return "The list file " + name + " could not be written:\r\n" + status.reason;
}

std::string overwritequestion(const std::string& name) { return name + " already exists !\r\nDo you wish to overwrite ?"; }

std::string listcreated(const std::string& name) { return name + " created"; }

std::string moreunreadable(std::size_t count) {
    return std::to_string(count) + " more files could not be read and were left out of the list.";
}

}  // namespace texts
