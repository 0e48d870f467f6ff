/*
 * Builds the requests for two write failure boxes without showing them; the caller passes them on.
 * The reason goes in unchanged after a blank line.
 */
#include "model/WriteFailedBoxes.h"

namespace qm740 {

MessageBoxRequest SettingsNotWrittenBox(const std::string& why) {
    return {"The program settings could not be saved to mvk.ini.\r\n\r\n" + why, "Settings Not Saved",
            MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
}

MessageBoxRequest WriteFailedBox(const std::string& title, const std::string& why) {
    return {"The file could not be written.\r\n\r\n" + why, title, MessageButtons::Ok, MessageIcon::Exclamation,
            std::nullopt};
}

}  // namespace qm740
