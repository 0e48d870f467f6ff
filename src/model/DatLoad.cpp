/*
 * Reads come from the in-memory document, while a write goes to disk first and then into it, or
 * into it alone until one flush saves the whole.
 */
#include "model/DatLoad.h"

namespace qm740 {

std::string DatLoad::Read(std::string_view section, std::string_view key) const {
    return ReadSetting(file, section, key);
}

bool DatLoad::Write(std::string_view section, std::string_view key, std::optional<std::string_view> value) {
    if (deferWrites) {
        // Checked before the document is touched, since a line break would split the value into
        // extra lines once saved.
        if (value && value->find_first_of("\r\n") != std::string_view::npos) {
            writeFailures.push_back("The value for " + std::string(key) + " holds a line break and was not written.");
            return false;
        }
        if (value)
            file.Set(section, key, *value);
        else
            file.Remove(section, key);
        unflushedWrites = true;
        return true;
    }
    // Disk first: on failure the in-memory document keeps its old value.
    const WriteResult result = WriteSetting(section, key, value, config.DatFileName);
    if (!result) {
        writeFailures.push_back(result.error);
        return false;
    }
    if (value)
        file.Set(section, key, *value);
    else
        file.Remove(section, key);
    return true;
}

bool DatLoad::FlushWrites() {
    if (!unflushedWrites) return true;
    // Cleared before saving, so after a failure another flush returns true without retrying unless
    // a new deferred write came between.
    unflushedWrites = false;
    const WriteResult result = SaveIniFile(file, config.DatFileName);
    if (!result) writeFailures.push_back(result.error);
    return static_cast<bool>(result);
}

void LogDefaulted(DatLoad& load, std::string_view label, std::string_view key, std::string_view valueRead,
                  std::string_view newValue, LogForm form) {
    std::string message;
    // The 80 covers the fixed text: with kReceivedIs it is 24 + 2 + 19 + 3 + 28 = 76 characters.
    message.reserve(label.size() + key.size() + valueRead.size() + newValue.size() + 80);
    message.append(label).append(" not valid -- DAT item: ").append(key).append("\r\n");
    message.append(form.received).append(valueRead).append("'\r\n");
    message.append(form.defaulted).append(newValue);
    load.log.LogDatError(message, 1);
}

}  // namespace qm740
