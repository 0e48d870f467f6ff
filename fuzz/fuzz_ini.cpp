// The INI parser on arbitrary bytes: no crash, no hang, a file in CR LF form
// written back unchanged, and any other one written back in a form that
// parses back to the same text and the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qm740::IniDocument doc = qm740::IniDocument::Parse(bytes);
    const std::string once = doc.Serialize();
    qm740::IniDocument again = qm740::IniDocument::Parse(once);
    if (again.Serialize() != once) std::abort();
    // A file already in our form (CR LF after every line, no lone CR or LF,
    // each of which also ends a line) comes back byte for byte: parsing
    // loses nothing, comments and odd lines included.
    bool crlfOnly = bytes.empty() || bytes.back() == '\n';
    for (std::size_t i = 0; crlfOnly && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) crlfOnly = false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) crlfOnly = false;
    }
    if (crlfOnly && once != bytes) std::abort();
    // Use the first line's text as a section and key to look up and write.
    const auto nl = bytes.find('\n');
    const std::string_view name = bytes.substr(0, nl == std::string_view::npos ? bytes.size() : nl).substr(0, 16);
    if (doc.Get(name, name) != again.Get(name, name)) std::abort();
    if (name.find_first_of("\r\n[]=") == std::string_view::npos && !name.empty() &&
        name.find_first_not_of(" \t") != std::string_view::npos) {
        again.Set(name, name, "v");
        if (again.Get(name, name) != std::string("v")) std::abort();
        again.Remove(name, name);
    }
    return 0;
}
