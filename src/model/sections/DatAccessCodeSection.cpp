// The access codes of [Unlock]: unlock code per port, lock code and
// terminator, each current and new (waiting to be sent).
#include <cstdint>
#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/FactoryDefaults.h"
#include "tables/LookupText.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kUnlock = "Unlock";
constexpr std::string_view kLabelPrefix = "Special Codes/Autopatch: Unlock/Lock/Terminator: ";

struct CodeLength {
    std::int16_t minimum;
    std::int16_t maximum;
};
constexpr CodeLength kUnlockLength{1, 8};
constexpr CodeLength kLockLength{1, 4};
constexpr CodeLength kTerminatorLength{1, 1};

std::string Label(std::string_view what) { return std::string(kLabelPrefix).append(what); }

std::string FactoryUnlockCode(std::size_t port) { return std::to_string(port) + "7403"; }

void ShowInvalidCodeBox(DatLoad& load, std::string_view title, std::string firstParagraph, std::string_view code) {
    MessageBoxRequest box;
    box.title = std::string(title);
    box.icon = MessageIcon::Critical;
    box.buttons = MessageButtons::Ok;
    box.text = std::move(firstParagraph);
    box.text.append("\r\n\r\nIf that is not the ")
        .append(code)
        .append(", you must correct the ")
        .append(code)
        .append(" data before you can upload any other changes to the controller");
    load.dialogs.Message(box);
}

// Reads a current code; false when it was not a valid code and the factory
// default took its place (logged).
bool LoadCurrentCode(DatLoad& load, std::string& item, std::string_view key, CodeLength length,
                     std::string_view factoryDefault, std::string_view label) {
    item = UpperAscii(load.Read(kUnlock, key));
    if (IsInvalidDigitString(item, length.minimum, length.maximum) == kValid) return true;
    const std::string received = item;
    item = std::string(factoryDefault);
    LogDefaulted(load, label, key, received, item, kReceivedIs);
    return false;
}

// A new code waiting to be sent becomes the current code once an upload sends
// it, so one the controller could not take would lock the operator out: it
// must meet the same limits as the current code. Empty means none waiting.
void LoadNewCode(DatLoad& load, std::string& item, std::string_view key, CodeLength length,
                 std::string_view label) {
    item = UpperAscii(load.Read(kUnlock, key));
    if (item.empty() || IsInvalidDigitString(item, length.minimum, length.maximum) == kValid) return;
    const std::string received = item;
    item.clear();
    LogDefaulted(load, label, key, received, item, kReceivedIs);
}

void LoadPortUnlockCodes(DatLoad& load) {
    Configuration& c = load.config;
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        const std::string portText = std::to_string(port);
        if (!LoadCurrentCode(load, c.CurrentPortUnlock[port], DatKeyName("CurrentPortUnlock", port), kUnlockLength,
                             FactoryUnlockCode(port), Label("Port " + portText)))
            ShowInvalidCodeBox(load, "INVALID UNLOCK CODE",
                               "The DAT file does not have a valid Unlock Code for Port " + portText +
                                   " and will use the factory default unlock code as specified in the QM740 "
                                   "Operations Manual",
                               "Unlock Code");
        LoadNewCode(load, c.NewPortUnlock[port], DatKeyName("NewPortUnlock", port), kUnlockLength,
                    Label("New Unlock Code: Port " + portText));
    }
}

void LoadLockAndTerminator(DatLoad& load) {
    Configuration& c = load.config;
    if (!LoadCurrentCode(load, c.Lock, "Lock", kLockLength, kDefaultLockCode, Label("Lock")))
        ShowInvalidCodeBox(load, "INVALID LOCK CODE",
                           "The DAT file does not have a valid Lock Code and will use the factory default lock code "
                           "as specified in the QM740 Operations Manual",
                           "Lock Code");
    LoadNewCode(load, c.NewLock, "NewLock", kLockLength, Label("New Lock Code"));

    if (!LoadCurrentCode(load, c.Terminator, "Terminator", kTerminatorLength, kDefaultTerminator,
                         Label("Terminator")))
        ShowInvalidCodeBox(load, "INVALID TERMINATOR CODE",
                           "The DAT file does not have a valid Terminator Code and will use the factory default "
                           "terminator code as specified in the QM740 Operations Manual",
                           "Terminator Code");
    LoadNewCode(load, c.NewTerminator, "NewTerminator", kTerminatorLength, Label("New Terminator"));
}

// The controller cannot tell a lock command from a terminator that is the
// same digit; the user must settle it in the access-code window, which the
// main window opens after the load.
void CheckLockAgainstTerminator(DatLoad& load) {
    Configuration& c = load.config;
    if (c.Lock != c.Terminator) return;
    MessageBoxRequest box;
    box.title = "Error!";
    box.icon = MessageIcon::None;
    box.buttons = MessageButtons::Ok;
    box.text =
        "ERROR! Your Current Lock Code and Current Terminator Digit are the same. This is not allowed! You must "
        "change one or the other before you proceed further";
    load.dialogs.Message(box);
    c.OpenUnlockAfterLoad = true;
}

}  // namespace

void LoadAccessCodeSection(DatLoad& load) {
    LoadPortUnlockCodes(load);
    LoadLockAndTerminator(load);
    CheckLockAgainstTerminator(load);
}

}  // namespace qm740
