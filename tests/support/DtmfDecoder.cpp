/*
 * Decodes DTMF audio by running sox and multimon-ng in a shell pipeline and picking the keys out
 * of the printed lines. An image in memory is first written to a temporary file and then takes the
 * same path as a file. Callers should ask Unavailable first, as a missing tool otherwise shows up
 * only as nullopt.
 */
#include "support/DtmfDecoder.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

#include "support/FakePlatform.h"

namespace qm740::testing {
namespace {

bool OnPath(const std::string& tool) {
    // The tool's path is discarded, so success prints exactly "yes\n"; a missing tool ends
    // non-zero and falls back to "".
    return RunCommandOutput("command -v " + tool + " >/dev/null 2>&1 && echo yes").value_or("") == "yes\n";
}

std::string Quoted(const std::string& path) {
    std::string quoted = "'";
    // A single quote closes the string, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::optional<std::string> RunCommandOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The exit status exists only once the pipe is closed, so the output is collected first and
    // dropped if the command failed.
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

std::string DtmfDecoder::Unavailable() {
    for (const char* tool : {"multimon-ng", "sox"})
        if (!OnPath(tool)) return std::string(tool) + " is not installed (tools/build.sh installs it)";
    return {};
}

std::optional<std::string> DtmfDecoder::DecodeFile(const std::string& wavPath) {
    // pipefail: a sox that cannot read the file must not pass for silence.
    const std::string command = "bash -o pipefail -c \"sox " + Quoted(wavPath) +
                                " -t raw -r 22050 -e signed -b 16 -c 1 - 2>/dev/null"
                                " | multimon-ng -q -t raw -a DTMF - 2>/dev/null\"";
    const std::optional<std::string> output = RunCommandOutput(command);
    if (!output) return std::nullopt;
    std::string keys;
    std::istringstream lines(*output);
    std::string line;
    const std::string prefix = "DTMF: ";
    // "DTMF: 5" adds '5'. A run without such lines gives an empty string, not nullopt.
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size()) keys += line[prefix.size()];
    return keys;
}

std::optional<std::string> DtmfDecoder::DecodeImage(const std::vector<std::uint8_t>& wavImage) {
    TempFolder folder;
    const std::string path = folder.File("tones.wav");
    WriteFileBytes(path, std::string(wavImage.begin(), wavImage.end()));
    return DecodeFile(path);
}

}  // namespace qm740::testing
