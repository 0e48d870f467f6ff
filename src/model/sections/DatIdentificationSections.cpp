// [ID] (voice and CW identification) and [IDExtras] of a dat file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/Settings.h"
#include "tables/IdModes.h"
#include "tables/LookupText.h"
#include "tables/Validators.h"
#include "tables/WordListRules.h"

namespace qm740 {

namespace {

constexpr std::string_view kId = "ID";
constexpr std::string_view kIdExtras = "IDExtras";
constexpr std::string_view kDefaultVoiceId = "Q M SEVEN FOURTY";
constexpr std::string_view kDefaultCwId = "Q M 7 4 0";

std::array<PortTexts*, 3> VoiceIds(Configuration& c) { return {&c.VoiceID1, &c.VoiceID2, &c.VoiceID3}; }
std::array<PortTexts*, 3> PendingIds(Configuration& c) { return {&c.PendingID1, &c.PendingID2, &c.PendingID3}; }

std::string PortLabel(std::size_t port, std::string_view field) {
    return "IDs: Port " + std::to_string(port) + std::string(field);
}

std::string VoiceIdLabel(std::size_t port, std::size_t k) {
    return PortLabel(port, ": Voice ID " + std::to_string(k));
}

std::string VoiceIdForm(std::string_view text) { return NormalizeSpaces(UpperAscii(text)); }

// Files written by this program store voice ID k under the older key name
// VoiceIDk(n), while the loader reads InitialIDk(n). The older key, when the
// file has it, is moved over the newer one. Its value is the one loaded
// whatever happens to the file: a failed rewrite is reported by the load and
// leaves the older key in place, so nothing is lost and the next load tries
// again. A line of that name outside [ID] is no voice ID: carrying it over
// would put an empty text over the user's voice ID.
std::optional<std::string> CarryOverOlderVoiceId(DatLoad& load, std::size_t k, std::size_t port) {
    const std::string olderKey = DatKeyName("VoiceID" + std::to_string(k), port);
    if (!load.file.Get(kId, olderKey) || !FileHasLineStarting(load.config.DatFileName, olderKey))
        return std::nullopt;
    std::string value = VoiceIdForm(load.Read(kId, olderKey));
    // The older key goes only once its value is safe under the newer one.
    if (load.Write(kId, DatKeyName("InitialID" + std::to_string(k), port), value))
        load.Write(kId, olderKey, std::nullopt);
    return value;
}

int CheckVoiceIdText(const std::string& text) { return ValidateVoiceId(text); }

void CheckVoiceId(DatLoad& load, std::string& item, std::string_view key, std::size_t port, std::size_t k) {
    CheckStored(load, item, key, CheckVoiceIdText, kDefaultVoiceId, VoiceIdLabel(port, k), kReceivedIs,
                load.config.IDModified);
}

void LoadVoiceIds(DatLoad& load) {
    const auto voiceIds = VoiceIds(load.config);
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        for (std::size_t k = 1; k <= voiceIds.size(); ++k) {
            const std::optional<std::string> carried = CarryOverOlderVoiceId(load, k, port);
            const std::string key = DatKeyName("InitialID" + std::to_string(k), port);
            std::string& item = (*voiceIds[k - 1])[port];
            item = carried ? *carried : VoiceIdForm(load.Read(kId, key));
            CheckVoiceId(load, item, key, port, k);
        }
    }
}

void LoadPendingIds(DatLoad& load) {
    const auto pendingIds = PendingIds(load.config);
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        for (std::size_t k = 1; k <= pendingIds.size(); ++k) {
            const std::string key = DatKeyName("PendingID" + std::to_string(k), port);
            std::string& item = (*pendingIds[k - 1])[port];
            item = VoiceIdForm(load.Read(kId, key));
            CheckVoiceId(load, item, key, port, k);
        }
    }
}

int CheckCwIdText(const std::string& text) { return ValidateCwId(text); }

// A CW ID keeps its letter case: it stands or falls by its own check.
void LoadCwId(DatLoad& load, std::string& item, std::string_view name, std::size_t port, std::string_view field) {
    const std::string key = DatKeyName(name, port);
    item = NormalizeSpaces(load.Read(kId, key));
    CheckStored(load, item, key, CheckCwIdText, kDefaultCwId, PortLabel(port, field), kReceivedIs,
                load.config.IDModified);
}

auto NumberBetween(std::int16_t minimum, std::int16_t maximum) {
    return [=](const std::string& text) { return IsInvalidNumber(text, minimum, maximum); };
}

// The second CW tone may be switched off with 0.
int CheckSecondCwTone(const std::string& text) {
    if (IsInvalidNumber(text, 200, 3500) == kValid || IsInvalidNumber(text, 0, 0) == kValid) return kValid;
    return kInvalid;
}

int CheckFlag(const std::string& text) { return IsInvalidFlag(text); }

int CheckIdMode(const std::string& text) { return IdModeIndex(text) == -1 ? kInvalid : kValid; }

void LoadPortSettings(DatLoad& load, std::size_t port) {
    Configuration& c = load.config;
    LoadCwId(load, c.CWID1[port], "CWID1", port, ": CW ID 1");
    LoadCwId(load, c.CWID2[port], "CWID2", port, ": CW ID 2");
    LoadField(load, c.CWSpeed[port], kId, DatKeyName("CWSpeed", port), NumberBetween(5, 50), "20",
              PortLabel(port, ": CW Speed"), kReceivedIs, c.IDModified);
    LoadField(load, c.CWTone1[port], kId, DatKeyName("CWTone1", port), NumberBetween(200, 3500), "500",
              PortLabel(port, ": CW Tone 1"), kReceivedIs, c.IDModified);
    LoadField(load, c.CWTone2[port], kId, DatKeyName("CWTone2", port), CheckSecondCwTone, "500",
              PortLabel(port, ": CW Tone 2"), kReceivedIs, c.IDModified);
    LoadField(load, c.SpeechEnable[port], kId, DatKeyName("SpeechEnable", port), CheckFlag, "1",
              PortLabel(port, ": Speech IDs"), kReceivedIs, c.IDModified);
    LoadField(load, c.ConstantID[port], kId, DatKeyName("ConstantID", port), CheckFlag, "0",
              PortLabel(port, ": ConstantID"), kReceivedIs, c.IDModified);

    LoadField(load, c.ID1Extras[port], kIdExtras, DatKeyName("ID1Extras", port), CheckIdMode, "0",
              PortLabel(port, ": ID Extras ID1"), kReceivedIs, c.IDExtrasModified);
    LoadField(load, c.ID2Extras[port], kIdExtras, DatKeyName("ID2Extras", port), CheckIdMode, "0",
              PortLabel(port, ": ID Extras ID2"), kReceivedIs, c.IDExtrasModified);
    LoadField(load, c.ID3Extras[port], kIdExtras, DatKeyName("ID3Extras", port), CheckIdMode, "0",
              PortLabel(port, ": ID Extras ID3"), kReceivedIs, c.IDExtrasModified);
}

}  // namespace

void LoadIdentificationSections(DatLoad& load) {
    LoadVoiceIds(load);
    LoadPendingIds(load);
    for (std::size_t port = 1; port <= kPortCount; ++port) LoadPortSettings(load, port);
}

}  // namespace qm740
