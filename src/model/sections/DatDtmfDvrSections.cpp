#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/OptionCounts.h"
#include "tables/DtmfDigits.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kDtmfSection = "DTMF";
constexpr std::string_view kDvrSection = "DVR";
constexpr std::string_view kNoneStored = "NONE STORED";

void LoadDtmfMemory(DatLoad& load, std::size_t n) {
    Configuration& config = load.config;
    const std::string key = DatKeyName("DTMF", n);
    std::string& item = config.DTMF[n];
    item = load.Read(kDtmfSection, key);
    if (item.empty()) {
        // A memory never stored has no key; that is not a fault of the file.
        item = kNoneStored;
        config.DTMFModified = true;
    }
    item = SpaceOutDtmfDigits(item);
    CheckStored(load, item, key, ValidateDtmfMemory, kNoneStored, "DTMF: Message " + std::to_string(n), kReceivedIs,
                config.DTMFModified);
}

void LoadDtmfParameter(DatLoad& load, std::string& item, std::string_view name, std::string_view label) {
    const std::string key = DatKeyName(name);
    item = load.Read(kDtmfSection, key);
    // A missing parameter is taken as 1 without an entry; only a value that
    // is there and wrong is a fault.
    if (item.empty()) {
        item = "1";
        return;
    }
    CheckStored(
        load, item, key, [](const std::string& value) { return IsInvalidNumber(value, 1, 255); }, "100", label,
        kReceivedIs, load.config.DTMFModified);
}

// The recorder tables come from a download and are carried through unchecked.
void LoadDvrValue(DatLoad& load, std::string& item, const std::string& key) {
    item = load.Read(kDvrSection, key);
    if (item.empty()) item = "0";
}

}  // namespace

void LoadDtmfSection(DatLoad& load) {
    Configuration& config = load.config;
    const std::size_t memories = DTMFMemoryCount(config);
    for (std::size_t n = 1; n <= memories; ++n) LoadDtmfMemory(load, n);
    LoadDtmfParameter(load, config.DTMFDur, "DTMFDur", "DTMF: DTMF Parameters: Duration");
    LoadDtmfParameter(load, config.DTMFDelay, "DTMFDelay", "DTMF: DTMF Parameters: Delay");
}

void LoadDvrSection(DatLoad& load) {
    Configuration& config = load.config;
    const std::size_t rows = DVRRowCount(config);
    for (std::size_t row = 1; row <= rows; ++row)
        LoadDvrValue(load, config.DVRSeconds[row], DatKeyName("DVRSeconds", row));
    // Rows this file does not use are not read; clearing the model leaves
    // the recorder tables alone, so without this they would still hold the
    // rows of the file loaded before.
    for (std::size_t row = rows + 1; row <= kDVRRowMax; ++row) config.DVRSeconds[row] = "0";
    for (std::size_t track = 1; track <= kDVRTrackCount; ++track)
        LoadDvrValue(load, config.DVRTracks[track], DatKeyName("DVRTracks", track));
    for (std::size_t track = 1; track <= kDVRTrackCount; ++track)
        LoadDvrValue(load, config.DVRRowsUsed[track], DatKeyName("DVRRowsUsed", track));
}

}  // namespace qm740
