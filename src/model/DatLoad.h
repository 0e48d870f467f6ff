#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Configuration.h"
#include "model/DatErrorLog.h"
#include "model/IniDocument.h"
#include "model/Settings.h"
#include "platform/Dialogs.h"
#include "tables/ListTable.h"

namespace qm740 {

// The two line pairs an entry of the error log uses: the line that quotes the
// value read, and the line that gives the value put in its place.
struct LogForm {
    std::string_view received;   // followed by the value and "'"
    std::string_view defaulted;  // followed by the new value
};
inline constexpr LogForm kReceivedWas{"Value received was '", "Defaulted to "};
inline constexpr LogForm kReceivedIs{"Value received is '", "Value has been defaulted to "};

// Everything one dat load works with. The file is read once into `file`;
// the few writes a load makes go to the disk and into `file` alike.
struct DatLoad {
    Configuration& config;
    IniDocument& file;
    DatErrorLog& log;
    const ListTable& macroFunctions;  // the working list, refreshed for this load
    Dialogs& dialogs;
    // Writes into the dat file that failed, in words; the load reports them
    // at its end instead of passing over them.
    std::vector<std::string> writeFailures;

    // The value of the key as the reader sees it: trimmed, whole, and empty
    // when missing or written as "Default".
    std::string Read(std::string_view section, std::string_view key) const;
    // Writes (or with nullopt removes) a key in the dat file on disk and in
    // `file`; a failure is recorded in writeFailures and returned.
    bool Write(std::string_view section, std::string_view key, std::optional<std::string_view> value);

    // A whole load sets this: its writes then go into `file` alone and reach
    // the disk in one atomic replacement at FlushWrites, instead of one
    // rewrite of the file each. Nothing a load reads from the disk depends
    // on them before then.
    bool deferWrites = false;
    // Writes `file` to the disk when deferred writes changed it; a failure
    // is recorded in writeFailures and returned.
    bool FlushWrites();
    bool unflushedWrites = false;  // deferred writes not on the disk yet
};

// The error log entry of one bad value:
//   <label> not valid -- DAT item: <key>
//   <form.received><valueRead>'
//   <form.defaulted><newValue>
// logged as an error (severity 1).
void LogDefaulted(DatLoad& load, std::string_view label, std::string_view key, std::string_view valueRead,
                  std::string_view newValue, LogForm form);

// The check-and-default half of the per-field procedure, for a value already
// in `item` (read by LoadField, or read and quietly corrected by its section:
// an empty flag taken as "0", a legacy code mapped to today's): check the
// stored text (`check` returns 0 when valid), and when it fails log it as it
// now stands, put `defaultValue` in its place and set `groupFlag`. True when
// it passed.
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

// The per-field procedure: read the key, store it in `item`, then check and
// default it as CheckStored does.
template <typename Check>
bool LoadField(DatLoad& load, std::string& item, std::string_view section, std::string_view key, Check check,
               std::string_view defaultValue, std::string_view label, LogForm form, bool& groupFlag) {
    item = load.Read(section, key);
    return CheckStored(load, item, key, check, defaultValue, label, form, groupFlag);
}

}  // namespace qm740
