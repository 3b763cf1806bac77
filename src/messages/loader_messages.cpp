/*
 * Builds the texts of the loader's messages from file names, setting keys, a status's reason or a
 * count, and leaves showing them to the caller. The functions share no state.
 */
#include "messages/loader_messages.h"

namespace messages {

std::string settings_not_saved(const std::string& inifile, const std::vector<std::string>& keys,
                               const platform::Status& status) {
    // Without keys the failure concerns the file as a whole, and the sentence built below would
    // have nothing to name.
    if (keys.empty()) return "The settings could not be saved to " + inifile + ":\r\n" + status.reason();
    std::string named;
    // The separator is added only once a key is in place, so "a" and "b" give "a, b".
    for (const std::string& key : keys) named += (named.empty() ? "" : ", ") + key;
    return (keys.size() == 1 ? "The setting " : "The settings ") + named + " could not be saved to " + inifile +
           ":\r\n" + status.reason();
}

std::string settings_not_read(const std::string& inifile, const platform::Status& status) {
    // The last sentence is a promise that the caller has to keep; nothing here enforces it.
    return "The settings could not be read from " + inifile + ":\r\n" + status.reason() +
           "\r\nThe loader starts with its first settings and will not write over the file.";
}

std::string list_not_written(const std::string& name, const platform::Status& status) {
    return "The list file " + name + " could not be written:\r\n" + status.reason();
}

std::string overwrite_question(const std::string& name) {
    return name + " already exists !\r\nDo you wish to overwrite ?";
}

std::string list_created(const std::string& name) { return name + " created"; }

std::string more_unreadable(std::size_t count) {
    return std::to_string(count) + " more files could not be read and were left out of the list.";
}

}  // namespace messages
