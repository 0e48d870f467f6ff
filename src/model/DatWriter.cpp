#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/DatFile.h"
#include "model/DatKeys.h"
#include "model/IniDocument.h"
#include "model/IniValueText.h"
#include "model/Settings.h"
#include "model/SystemError.h"

namespace qm740 {
namespace {

// The format level every file this program writes is at.
constexpr std::string_view kCurrentFormatLevel = "750";

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view Flag(bool on) { return on ? "1" : "0"; }

// The text a key's value is written as. Rules that change the model too are
// applied to the model only once the file is safely on disk (see
// ApplyModelRules), so a failed save changes nothing.
std::string WrittenValue(const DatKey& key, const std::string& value) {
    std::string text;
    switch (key.rule) {
        case DatWriteRule::AsIs: text = value; break;
        case DatWriteRule::ZeroStoredAsNinety: text = value == "0" ? "90" : value; break;
        case DatWriteRule::HourNinetyNineAsZeroA: text = value == "99" ? "0A" : value; break;
        case DatWriteRule::EmptyStoredAsNoneStored: text = value.empty() ? "NONE STORED" : value; break;
    }
    return IniWrittenValue(text);
}

void ApplyModelRule(const DatKey& key, std::string& value) {
    switch (key.rule) {
        case DatWriteRule::ZeroStoredAsNinety:
            if (value == "0") value = "90";
            break;
        case DatWriteRule::EmptyStoredAsNoneStored:
            if (value.empty()) value = "NONE STORED";
            break;
        case DatWriteRule::AsIs:
        case DatWriteRule::HourNinetyNineAsZeroA: break;
    }
}

bool Writes(const Configuration& config, const DatKey& key, std::size_t index) {
    return config.HasEEPROM || !IsEEPROMOnlyKey(key, index);
}

// Walks every key the writer writes, with its index, in the writer's order.
template <typename Visit>
void ForEachWrittenKey(Configuration& config, Visit visit) {
    for (const DatKeyGroup& group : DatKeyGroups()) {
        const std::size_t count = group.Count(config);
        for (std::size_t index = 1; index <= count; ++index)
            for (const DatKey& key : group.keys)
                if (Writes(config, key, index)) visit(key, index);
    }
}

// The file on disk is replaced in one step or not at all, so a failed save
// leaves it whole: the box says so, and that the configuration is still
// here to be saved elsewhere, rather than send the user away from it.
void ShowWriteFailure(Dialogs& dialogs, const std::string& path, const WriteResult& failure) {
    ShowSystemError(dialogs, ErrorInfo{failure.number, failure.Reason()}, "Declarations", "FileWrite", "",
                    failure.error);
    std::string text = "An error occurred while writing data to dat file:\r\n\r\n";
    text += path;
    text += "\r\n\r\nThe file on disk has been left as it was.\r\n";
    text += "Your configuration is still in the program: save it with Save As to another place.\r\n";
    text += "If the error continues, please notify Velmar and make sure you give them the information above.";
    dialogs.Message({text, kSystemErrorTitle, MessageButtons::Ok, MessageIcon::Critical, std::nullopt});
}

std::string DatFileText(Configuration& config, IniDocument document) {
    document.Set(kDatVersionSection, "MVKVersion", config.ProgramVersion);
    document.Set(kDatVersionSection, "FirmwareVersion", TrimBlanks(config.FirmwareVersion));
    document.Set(kDatVersionSection, "Converted", kCurrentFormatLevel);
    document.Set(kDatVersionSection, "HasRTC", Flag(config.HasRTC));
    document.Set(kDatVersionSection, "HasEEPROM", Flag(config.HasEEPROM));
    document.Set(kDatVersionSection, "HasAP1", Flag(config.HasAP1));
    ForEachWrittenKey(config, [&](const DatKey& key, std::size_t index) {
        document.Set(key.section, DatKeyName(key, index), WrittenValue(key, key.value(config, index)));
    });
    return document.Serialize();
}

// True when `path` names the current dat file itself.
bool IsCurrentFile(const Configuration& config, const std::string& path) {
    if (path == config.DatFileName) return true;
    std::error_code ec;
    return std::filesystem::equivalent(path, config.DatFileName, ec);
}

// The document a save builds on: the current file as it stands, so keys this
// program does not write stay as they were. One that is no longer text
// (replaced behind the program's back) has no keys to carry. One that cannot
// be read is not taken for an empty one when it is the file being written,
// which would lose the keys it holds; another file, though, is built from
// the configuration alone: the current file stays as it is wherever it is,
// and refusing would leave the configuration with nowhere to be saved.
std::optional<IniDocument> BaseDocument(const Configuration& config, const std::string& path,
                                        WriteResult& failure) {
    if (HoldsNonText(config.DatFileName)) return IniDocument();
    std::optional<IniDocument> current = LoadIniFileForRewrite(config.DatFileName, failure);
    if (current || IsCurrentFile(config, path)) return current;
    failure = {};
    return IniDocument();
}

}  // namespace

bool SaveDatFileAs(Configuration& config, Dialogs& dialogs, std::string path) {
    // The whole file is built in memory and the target is replaced in one
    // step: a failure leaves it whole, and whatever it held before never
    // mixes into this configuration.
    WriteResult result;
    std::optional<IniDocument> base = BaseDocument(config, path, result);
    if (base) result = ReplaceFileAtomically(path, DatFileText(config, std::move(*base)));
    if (!result) {
        ShowWriteFailure(dialogs, path, result);
        return false;
    }
    ForEachWrittenKey(config, [&](const DatKey& key, std::size_t index) {
        ApplyModelRule(key, key.value(config, index));
    });
    config.DatFileName = std::move(path);
    config.DatSaved = true;
    return true;
}

bool SaveDatFile(Configuration& config, Dialogs& dialogs) {
    return SaveDatFileAs(config, dialogs, config.DatFileName);
}

}  // namespace qm740
