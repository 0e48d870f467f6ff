#include "model/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace qm740 {

namespace fs = std::filesystem;

namespace {

// The bytes of the regular file at `path`; false when it cannot be opened or
// a read fails part way (an I/O error is not an empty file). Opened without
// blocking, so a pipe put in the file's place is refused, not waited on.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string read;
    if (ok) read.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (ok) {
        const auto n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        read.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (ok) bytes = std::move(read);
    return ok;
}

// Parsed documents by path, so reading every key of a dat file one call at a
// time costs one parse, not one per key. An entry is trusted only while the
// file is the very one it was read from: same inode, size and change times.
// The inode and the status-change time catch a same-size replacement that a
// coarse modification time alone would miss.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
               a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
    }
};

struct CachedDocument {
    FileIdentity identity;
    IniDocument document;
};

std::map<std::string, CachedDocument>& Cache() {
    static std::map<std::string, CachedDocument> cache;
    return cache;
}

enum class FileState { Missing, Unreadable, Read };

// The parsed file; nullptr when it is missing (`state` Missing) or exists but
// cannot be read (`state` Unreadable).
const IniDocument* CachedLoad(const std::string& path, FileState& state) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        Cache().erase(path);
        state = errno == ENOENT ? FileState::Missing : FileState::Unreadable;
        return nullptr;
    }
    state = FileState::Unreadable;
    if (!S_ISREG(info.st_mode)) return nullptr;
    const FileIdentity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end() && it->second.identity == identity) {
        state = FileState::Read;
        return &it->second.document;
    }
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return nullptr;
    state = FileState::Read;
    if (cache.size() > 16) cache.clear();
    auto& entry = cache[path];
    entry = {identity, IniDocument::Parse(bytes)};
    return &entry.document;
}

const IniDocument* CachedLoad(const std::string& path) {
    FileState ignored;
    return CachedLoad(path, ignored);
}

void Forget(const std::string& path) { Cache().erase(path); }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string ReadSetting(const IniDocument& document, std::string_view section, std::string_view key) {
    auto value = document.Get(section, key);
    // "Default" is compared before the final trim, as the older program did:
    // a quoted " Default " is a value, not a missing key.
    if (!value || *value == "Default") return {};
    std::string_view text = *value;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

std::string ReadSetting(std::string_view section, std::string_view key, const std::string& path) {
    const IniDocument* doc = CachedLoad(path);
    if (!doc) return {};
    return ReadSetting(*doc, section, key);
}

WriteResult WriteSetting(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                         const std::string& path) {
    if (HasLineBreak(section) || HasLineBreak(key) || (value && HasLineBreak(*value)))
        return WriteResult::Failed("The value for " + std::string(key) + " holds a line break and was not written.");
    std::string why;
    std::optional<IniDocument> doc = LoadIniFileForRewrite(path, why);
    // Writing a file that exists but could not be read would replace all of
    // it with this one key.
    if (!doc) return WriteResult::Failed(why);
    if (value)
        doc->Set(section, key, *value);
    else
        doc->Remove(section, key);
    return SaveIniFile(*doc, path);
}

IniDocument LoadIniFile(const std::string& path) {
    if (const IniDocument* doc = CachedLoad(path)) return *doc;
    return {};
}

std::optional<IniDocument> LoadIniFileForRewrite(const std::string& path, std::string& why) {
    FileState state;
    const IniDocument* doc = CachedLoad(path, state);
    if (state == FileState::Unreadable) {
        why = "Cannot read " + path + ".";
        return std::nullopt;
    }
    return doc ? *doc : IniDocument();
}

WriteResult SaveIniFile(const IniDocument& document, const std::string& path) {
    return ReplaceFileAtomically(path, document.Serialize());
}

WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    Forget(path);
    std::error_code ec;
    fs::path target(path);
    // Through a symbolic link: replace the file it points to and keep the
    // link, rather than put a plain file in the link's place.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec) return WriteResult::Failed("Cannot follow the link " + path + ": " + ec.message());
        target = std::move(resolved);
        Forget(target.string());
    }
    const auto status = fs::status(target, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) return WriteResult::Failed(path + " is a folder, not a file.");
        // Renaming over a file ignores its own permissions; honour them, as
        // the user made it read-only on purpose (or it is not ours to write).
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none ||
            ::access(target.c_str(), W_OK) != 0)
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
    // The data must be on the disk before the rename makes it the file; a
    // full disk may show only here. The descriptor is closed either way.
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        const std::string why = std::strerror(synced ? errno : syncError);
        ::unlink(temp.c_str());
        return WriteResult::Failed("Cannot write " + path + ": " + why);
    }
    // Keep the permissions of the file being replaced (mkstemp makes 0600).
    if (fs::exists(status))
        fs::permissions(temp, status.permissions(), ec);
    else
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read, ec);
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return WriteResult::Failed("Cannot replace " + path + ": " + why);
    }
    return {};
}

bool FileHasLineStarting(const std::string& path, std::string_view key) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    // Lines split as the reader splits them, so both see the same lines.
    bool found = false;
    ForEachIniLine(bytes, [&](std::string_view line) {
        if (line.substr(0, 11) == key) found = true;
    });
    return found;
}

std::string FileNameOfPath(std::string_view path) {
    const auto cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace qm740
