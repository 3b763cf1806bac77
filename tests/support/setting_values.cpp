/*
 * Fills a choices object by walking the settings table and giving each entry a value that suits
 * its kind.
 */
#include "support/setting_values.h"

#include "settings/setting_table.h"

namespace fixtures {

settings::choices every_setting_at(bool highest, const std::string& gamesdir) {
    settings::choices v;
    for (const settings::setting& entry : settings::setting_table()) {
        switch (entry.kind) {
            case settings::setting_kind::number:
                v.*entry.number = highest ? entry.highest : entry.lowest;
                break;
            case settings::setting_kind::text:
                // A text made from its own key, such as "txtextra high", shows when two settings
                // are mixed up.
                v.*entry.text = std::string(entry.key) + (highest ? " high" : "");
                break;
            case settings::setting_kind::directory:
                v.*entry.text = gamesdir;
                break;
        }
    }
    return v;
}

}  // namespace fixtures
