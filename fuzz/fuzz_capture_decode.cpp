// The main memory image decoder on arbitrary bytes cut into capture lines,
// with and without the external EEPROM: no crash, no hang, every failure
// names its group and a line of the input (or the one after its last), and
// nothing after the field it stopped in, or after the image, was used. The
// two option memory decoders on the same lines: no crash, no hang, every
// failure names a line of the input, and a decode that succeeds gives the
// same model when run again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "download/CaptureLines.h"
#include "download/EramMap.h"
#include "download/LoadEram.h"
#include "download/LoadOptionEram.h"

namespace {

using namespace qm740;

void Check(bool condition) {
    if (!condition) std::abort();
}

// The 1-based line of the last byte of the field a failure names (the
// failing line itself when no row carries its label).
std::size_t FieldEndLine(const EramOutcome& outcome) {
    std::size_t end = outcome.line;
    for (const EramRow& row : EramMap())
        if (row.label == outcome.label) end = std::max(end, row.firstByte + row.count * row.size);
    return end;
}

void DecodeBothWays(const std::vector<std::string>& lines, bool eeprom) {
    Configuration config;
    const EramOutcome outcome = DecodeEram(config, lines, eeprom);
    Check(outcome.result == 0 || outcome.result == 8);
    Check(config.HasEEPROM == eeprom);
    if (outcome.result == 0) {
        const std::size_t image = eeprom ? 4488 : 4054;
        Check(lines.size() >= image);
        // Lines after the image are never read.
        if (lines.size() > image) {
            Configuration again;
            Check(DecodeEram(again, std::vector<std::string>(lines.begin(), lines.begin() + image), eeprom).result == 0);
            Check(again == config);
        }
        return;
    }
    Check(!outcome.label.empty());
    Check(!outcome.reason.empty());
    Check(outcome.line >= 1 && outcome.line <= lines.size() + 1);
    Check(outcome.errorNumber != 0);
    if (outcome.line <= lines.size()) Check(outcome.lineText == lines[outcome.line - 1]);

    // With every line after the faulty field replaced, the decode must stop
    // there in the same way: nothing after it was used. The lines of one
    // field are all read before the field is converted, and a value of
    // several bytes fails at one of them, so the whole field stays.
    std::vector<std::string> replaced = lines;
    for (std::size_t i = FieldEndLine(outcome); i < replaced.size(); ++i) replaced[i] = "x";
    Configuration again;
    const EramOutcome second = DecodeEram(again, replaced, eeprom);
    Check(second.result == 8 && second.label == outcome.label && second.line == outcome.line &&
          second.reason == outcome.reason);
    Check(again == config);
}

using OptionDecoder = EramOutcome (*)(Configuration&, const std::vector<std::string>&);

void DecodeOption(const std::vector<std::string>& lines, OptionDecoder decode) {
    Configuration config;
    const EramOutcome outcome = decode(config, lines);
    if (outcome.result == 0) {
        Configuration again = config;
        Check(decode(again, lines).result == 0);
        Check(again == config);
        return;
    }
    Check(outcome.result == 8);
    Check(outcome.label.empty());
    Check(!outcome.reason.empty());
    Check(outcome.errorNumber != 0);
    Check(outcome.line >= 1 && outcome.line <= lines.size());
    Check(outcome.lineText == lines[outcome.line - 1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines =
        SplitCaptureLines(std::string_view(reinterpret_cast<const char*>(data), size));
    DecodeBothWays(lines, false);
    DecodeBothWays(lines, true);
    DecodeOption(lines, DecodeAPEram);
    DecodeOption(lines, DecodeRTCEram);
    return 0;
}
