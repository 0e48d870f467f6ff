#include "model/DatLoad.h"

namespace qm740 {

std::string DatLoad::Read(std::string_view section, std::string_view key) const {
    auto value = file.Get(section, key);
    if (!value || *value == "Default") return {};
    return *value;
}

bool DatLoad::Write(std::string_view section, std::string_view key, std::optional<std::string_view> value) {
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

void LogDefaulted(DatLoad& load, std::string_view label, std::string_view key, std::string_view valueRead,
                  std::string_view newValue, LogForm form) {
    std::string message;
    message.reserve(label.size() + key.size() + valueRead.size() + newValue.size() + 80);
    message.append(label).append(" not valid -- DAT item: ").append(key).append("\r\n");
    message.append(form.received).append(valueRead).append("'\r\n");
    message.append(form.defaulted).append(newValue);
    load.log.LogDatError(message, 1);
}

}  // namespace qm740
