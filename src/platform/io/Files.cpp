/*
 * Reads, lists, writes and deletes files and makes folders, telling the caller of most failures
 * through the return value. A write goes to a temporary file that is synced and then renamed over
 * the target, so a reader finds the old content or the new, never a mix. The writer does not
 * create the target's folder, which must exist beforehand. SafePathPart turns a free name into a
 * single path component.
 */
#include "platform/io/Files.h"

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::io {
namespace fs = std::filesystem;
namespace {

// Member order matters: the defaulted comparison looks at seconds first, then nanoseconds.
struct CreationTime {
    std::int64_t seconds{0};
    std::uint32_t nanoseconds{0};
    auto operator<=>(const CreationTime&) const = default;
};

// Falls back to the modification time where the file system gives no birth time; a file that
// cannot be examined gets time zero.
CreationTime CreationTimeOf(const fs::path& file) {
    struct statx info {};
    if (statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) return {};
    if (info.stx_mask & STATX_BTIME) return {info.stx_btime.tv_sec, info.stx_btime.tv_nsec};
    return {info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec};
}

// write may take fewer bytes than asked, so the loop moves on by what was taken; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // Folders we make are the owner's alone: they hold the preferences and the saved plays.
    if (folder.has_parent_path() && folder.parent_path() != folder && !EnsureFolder(folder.parent_path())) return false;
    // EEXIST is accepted because another process may have made the folder since the check above;
    // the check below rejects a non-folder of that name.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        LogError("io: cannot create folder {}: {}", folder.string(), std::strerror(errno));
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        LogError("io: cannot create folder {}: not a folder", folder.string());
        return false;
    }
    return true;
}

// The path comes back even if the folder could not be made; that failure is only logged.
fs::path DataDir() {
    fs::path folder = Settings::Get().GetString("data-dir");
    EnsureFolder(folder);
    return folder;
}

std::vector<fs::path> ListByCreation(const fs::path& folder) {
    std::vector<std::pair<CreationTime, fs::path>> found;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error midway ends the listing
    // with what was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) found.emplace_back(CreationTimeOf(it->path()), it->path());
    }
    // Equal times fall back to path order, which keeps the result repeatable.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    files.reserve(found.size());
    for (auto& [time, path] : found) files.push_back(std::move(path));
    return files;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::string> ReadTextFile(const fs::path& file) {
    auto data = ReadFile(file);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool WriteFileAtomic(const fs::path& file, std::span<const std::uint8_t> data) {
    fs::path folder = file.parent_path();
    // The temporary file sits beside the target because rename cannot cross file systems; for
    // a.txt it is .a.txt.tmp- plus six characters filled in by mkostemp.
    std::string pattern = (folder / fmt::format(".{}.tmp-XXXXXX", file.filename().string())).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        LogError("io: cannot write {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno before it is logged.
    int savedErrno = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(pattern.c_str(), file.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(pattern.c_str());
        LogError("io: cannot write {}: {}", file.string(), std::strerror(savedErrno));
        return false;
    }
    // The rename itself must reach the disk, or a crash could bring the old file back.
    SyncFolder(folder);
    return true;
}

bool WriteFileAtomic(const fs::path& file, std::string_view text) {
    return WriteFileAtomic(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool DeleteFile(const fs::path& file) {
    std::error_code ec;
    // A missing file is not an error for remove, so deleting it counts as success.
    fs::remove(file, ec);
    if (ec) {
        LogError("io: cannot delete {}: {}", file.string(), ec.message());
        return false;
    }
    return true;
}

std::string SafePathPart(std::string_view name) {
    // "%" followed by two hex digits stands for a byte, and "%" itself is always written so; a lone
    // "%" can come only from the empty name. Different names thus never share a file.
    if (name.empty()) return "%";
    if (name == ".") return "%2E";
    if (name == "..") return "%2E%2E";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string part;
    part.reserve(name.size());
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        // "a/b" becomes "a%2Fb", and "a%2Fb" itself becomes "a%252Fb", so the two stay apart.
        if (c == '/' || c == '\\' || c == '%' || u < 0x20 || u == 0x7f) {
            part += '%';
            part += kHex[u >> 4];
            part += kHex[u & 0xf];
        } else {
            part += c;
        }
    }
    return part;
}

}  // namespace engine::io
