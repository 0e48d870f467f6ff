#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm740::testing {

// Decodes DTMF audio with multimon-ng (through sox, which brings any WAV to
// the 22050 Hz mono stream it reads): the keys it heard, in order. Written
// by nobody here, so it checks what our synthesis really sounds like.
class DtmfDecoder {
public:
    // Why decoding cannot run on this machine ("multimon-ng is not
    // installed" ...), or empty when it can.
    static std::string Unavailable();

    // The keys heard in a WAV file or a WAV image; nothing when the tools
    // failed.
    static std::optional<std::string> DecodeFile(const std::string& wavPath);
    static std::optional<std::string> DecodeImage(const std::vector<std::uint8_t>& wavImage);
};

// Runs a shell command and returns its standard output; nothing when it
// could not start or ended with a non-zero status.
std::optional<std::string> RunCommandOutput(const std::string& command);

}  // namespace qm740::testing
