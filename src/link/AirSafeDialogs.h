#pragma once
#include "platform/Dialogs.h"

namespace qm740 {

// The program's boxes, with the bell held while a transmitter is keyed. A
// desktop's bell plays through the same sound card as the tones, so a beep
// for a refused click would go out on the air with them, and could spoil a
// tone the controller is decoding. Everything else goes to the boxes as it
// stands.
class AirSafeDialogs : public Dialogs {
public:
    explicit AirSafeDialogs(Dialogs& boxes) : boxes_(boxes) {}

    MessageAnswer Message(const MessageBoxRequest& request) override { return boxes_.Message(request); }
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override {
        return boxes_.Input(prompt, title, defaultText);
    }
    std::optional<std::string> OpenFileName(const FileDialogRequest& request) override {
        return boxes_.OpenFileName(request);
    }
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override {
        return boxes_.SaveFileName(request);
    }
    void Beep() override;

private:
    Dialogs& boxes_;
};

}  // namespace qm740
