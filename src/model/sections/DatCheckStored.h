#pragma once
#include <string>
#include <string_view>

#include "model/DatLoad.h"

namespace qm740 {

// The check-and-default half of the per-field procedure, for a value that
// its section has already read and quietly corrected (an empty flag taken as
// "0", a legacy code mapped to today's): check the stored text (`check`
// returns 0 when valid), and when it fails log it as it now stands, put
// `defaultValue` in its place and set `groupFlag`. True when it passed.
template <typename Check>
bool CheckStored(DatLoad& load, std::string& item, std::string_view key, Check check, std::string_view defaultValue,
                 std::string_view label, LogForm form, bool& groupFlag) {
    if (check(item) == 0) return true;
    const std::string received = item;
    item = std::string(defaultValue);
    LogDefaulted(load, label, key, received, item, form);
    groupFlag = true;
    return false;
}

}  // namespace qm740
