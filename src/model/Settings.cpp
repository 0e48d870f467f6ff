#include "model/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace qm740 {

namespace fs = std::filesystem;

namespace {

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return true;
}

// Parsed documents by path, so reading every key of a dat file one call at a
// time costs one parse, not one per key. An entry is trusted only while the
// file's size and modification time are those it was read with.
struct CachedDocument {
    fs::file_time_type modified;
    std::uintmax_t size = 0;
    IniDocument document;
};

std::map<std::string, CachedDocument>& Cache() {
    static std::map<std::string, CachedDocument> cache;
    return cache;
}

const IniDocument* CachedLoad(const std::string& path) {
    std::error_code ec;
    const auto modified = fs::last_write_time(path, ec);
    if (ec) {
        Cache().erase(path);
        return nullptr;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) return nullptr;
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end() && it->second.modified == modified && it->second.size == size) return &it->second.document;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return nullptr;
    if (cache.size() > 16) cache.clear();
    auto& entry = cache[path];
    entry = {modified, size, IniDocument::Parse(bytes)};
    return &entry.document;
}

void Forget(const std::string& path) { Cache().erase(path); }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string ReadSetting(std::string_view section, std::string_view key, const std::string& path) {
    const IniDocument* doc = CachedLoad(path);
    if (!doc) return {};
    auto value = doc->Get(section, key);
    if (!value || *value == "Default") return {};
    return *value;
}

WriteResult WriteSetting(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                         const std::string& path) {
    if (HasLineBreak(section) || HasLineBreak(key) || (value && HasLineBreak(*value)))
        return WriteResult::Failed("The value for " + std::string(key) + " holds a line break and was not written.");
    IniDocument doc = LoadIniFile(path);
    if (value)
        doc.Set(section, key, *value);
    else
        doc.Remove(section, key);
    return SaveIniFile(doc, path);
}

IniDocument LoadIniFile(const std::string& path) {
    if (const IniDocument* doc = CachedLoad(path)) return *doc;
    return {};
}

WriteResult SaveIniFile(const IniDocument& document, const std::string& path) {
    return ReplaceFileAtomically(path, document.Serialize());
}

WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    Forget(path);
    std::error_code ec;
    const fs::path target(path);
    const auto status = fs::status(target, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) return WriteResult::Failed(path + " is a folder, not a file.");
        // Renaming over a file ignores its own permissions; honour them, as
        // the user made it read-only on purpose.
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            return WriteResult::Failed(path + " is read-only.");
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return WriteResult::Failed("The folder of " + path + " does not exist.");

    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return WriteResult::Failed("Cannot create a file in the folder of " + path + ": " + std::strerror(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return WriteResult::Failed("Cannot write " + path + ": " + why);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return WriteResult::Failed("Cannot write " + path + ": " + why);
    }
    // Keep the permissions of the file being replaced (mkstemp makes 0600).
    if (fs::exists(status))
        fs::permissions(temp, status.permissions(), ec);
    else
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read, ec);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return WriteResult::Failed("Cannot replace " + path + ": " + why);
    }
    return {};
}

bool FileHasLineStarting(const std::string& path, std::string_view key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bool found = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (std::string_view(line).substr(0, 11) == key) found = true;
    }
    return found;
}

std::string FileNameOfPath(std::string_view path) {
    const auto cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace qm740
