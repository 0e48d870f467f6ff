#include "model/Settings.h"

#include <cerrno>
#include <cstdint>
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
// a read fails part way (an I/O error is not an empty file), with the
// system's error number in `error` (0 for a file that is not an ordinary
// one). Opened without blocking, so a pipe put in the file's place is
// refused, not waited on.
bool ReadWholeFile(const std::string& path, std::string& bytes, int& error) {
    error = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat info {};
    bool ok = true;
    if (::fstat(fd, &info) != 0) {
        error = errno;
        ok = false;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
        ok = false;
    } else if (!S_ISREG(info.st_mode)) {
        ok = false;
    }
    std::string read;
    if (ok) read.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (ok) {
        const auto n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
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

enum class FileState { Missing, Unreadable, NotText, Read };

struct LoadState {
    FileState state = FileState::Missing;
    int error = 0;  // the system's error number when Unreadable, if it gave one
};

// The parsed file; nullptr when it is missing, cannot be read or is not
// text (`load` says which). Files that are not text are not parsed.
const IniDocument* CachedLoad(const std::string& path, LoadState& load) {
    load = {};
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        Cache().erase(path);
        load.error = errno;
        load.state = errno == ENOENT ? FileState::Missing : FileState::Unreadable;
        return nullptr;
    }
    load.state = FileState::Unreadable;
    if (S_ISDIR(info.st_mode)) load.error = EISDIR;
    if (!S_ISREG(info.st_mode)) return nullptr;
    const FileIdentity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    auto& cache = Cache();
    auto it = cache.find(path);
    if (it != cache.end() && it->second.identity == identity) {
        load.state = FileState::Read;
        return &it->second.document;
    }
    std::string bytes;
    if (!ReadWholeFile(path, bytes, load.error)) return nullptr;
    if (!IsIniText(bytes)) {
        load.state = FileState::NotText;
        return nullptr;
    }
    load.state = FileState::Read;
    if (cache.size() > 16) cache.clear();
    auto& entry = cache[path];
    entry = {identity, IniDocument::Parse(bytes)};
    return &entry.document;
}

const IniDocument* CachedLoad(const std::string& path) {
    LoadState ignored;
    return CachedLoad(path, ignored);
}

void Forget(const std::string& path) { Cache().erase(path); }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string WriteResult::Reason() const { return number != 0 ? std::strerror(number) : error; }

bool IsIniText(std::string_view bytes) {
    // The control characters a text file may hold, as bits of a mask.
    constexpr std::uint32_t kAllowed =
        (1u << '\t') | (1u << '\n') | (1u << '\v') | (1u << '\f') | (1u << '\r') | (1u << 0x1A);
    auto refused = [](unsigned char c) { return c < 0x20 && ((kAllowed >> c) & 1u) == 0; };
    // Eight bytes at a time: only a word holding some byte below 0x20 (one
    // per line, for its line end) is looked at byte by byte, so a file of
    // tens of megabytes costs a few milliseconds.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        if (((word - kOnes * 0x20) & ~word & kHighBits) == 0) continue;
        for (int i = 0; i < 8; ++i)
            if (refused(static_cast<unsigned char>(at[i]))) return false;
    }
    for (; at < end; ++at)
        if (refused(static_cast<unsigned char>(*at))) return false;
    return true;
}

bool HoldsNonText(const std::string& path) {
    LoadState load;
    CachedLoad(path, load);
    return load.state == FileState::NotText;
}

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
        return WriteResult::Failed("The value for " + std::string(key) + " holds a line break and was not written.",
                                   EINVAL);
    WriteResult failure;
    std::optional<IniDocument> doc = LoadIniFileForRewrite(path, failure);
    // Writing a file that exists but could not be read would replace all of
    // it with this one key.
    if (!doc) return failure;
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

std::optional<IniDocument> LoadIniFileForRewrite(const std::string& path, WriteResult& failure) {
    LoadState load;
    const IniDocument* doc = CachedLoad(path, load);
    switch (load.state) {
        case FileState::Unreadable:
            failure = WriteResult::Failed(
                "Cannot read " + path + ": " + (load.error != 0 ? std::strerror(load.error) : "not an ordinary file") +
                    ".",
                load.error);
            return std::nullopt;
        case FileState::NotText:
            failure = WriteResult::Failed(path + " is not a text file.");
            return std::nullopt;
        case FileState::Missing: return IniDocument();
        case FileState::Read: break;
    }
    return *doc;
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
        if (ec) return WriteResult::Failed("Cannot follow the link " + path + ": " + ec.message(), ec.value());
        target = std::move(resolved);
        Forget(target.string());
    }
    const auto status = fs::status(target, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status)) return WriteResult::Failed(path + " is a folder, not a file.", EISDIR);
        // Renaming over a file ignores its own permissions; honour them, as
        // the user made it read-only on purpose (or it is not ours to write).
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            return WriteResult::Failed(path + " is read-only.", EACCES);
        if (::access(target.c_str(), W_OK) != 0) {
            const int number = errno;
            return WriteResult::Failed(path + " is read-only: " + std::strerror(number) + ".", number);
        }
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat folderInfo {};
    int folderError = 0;
    if (::stat(folder.c_str(), &folderInfo) != 0)
        folderError = errno;
    else if (!S_ISDIR(folderInfo.st_mode))
        folderError = ENOTDIR;
    if (folderError == ENOENT) return WriteResult::Failed("The folder of " + path + " does not exist.", ENOENT);
    if (folderError != 0)
        return WriteResult::Failed(
            "The folder of " + path + " cannot hold the file: " + std::strerror(folderError) + ".", folderError);

    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int number = errno;
        return WriteResult::Failed("Cannot create a file in the folder of " + path + ": " + std::strerror(number),
                                   number);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int number = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return WriteResult::Failed("Cannot write " + path + ": " + std::strerror(number), number);
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the rename makes it the file; a
    // full disk may show only here. The descriptor is closed either way.
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        const int number = synced ? errno : syncError;
        ::unlink(temp.c_str());
        return WriteResult::Failed("Cannot write " + path + ": " + std::strerror(number), number);
    }
    // Keep the permissions of the file being replaced (mkstemp makes 0600).
    if (fs::exists(status))
        fs::permissions(temp, status.permissions(), ec);
    else
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read, ec);
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int number = errno;
        ::unlink(temp.c_str());
        return WriteResult::Failed("Cannot replace " + path + ": " + std::strerror(number), number);
    }
    return {};
}

bool FileHasLineStarting(const std::string& path, std::string_view key) {
    std::string bytes;
    int ignored = 0;
    if (!ReadWholeFile(path, bytes, ignored)) return false;
    // Lines split as the reader splits them, so both see the same lines.
    bool found = false;
    ForEachIniLine(WithoutByteOrderMark(bytes), [&](std::string_view line) {
        if (line.substr(0, 11) == key) found = true;
    });
    return found;
}

std::string FileNameOfPath(std::string_view path) {
    const auto cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace qm740
