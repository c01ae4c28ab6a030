#pragma once
// The persistent data folder and the few file operations the program needs. Failures are logged and
// reported through the return value; nothing throws.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// The folder of setting "data-dir", created (with its parents) on first use. A folder that cannot be
// created is logged; the path is returned anyway and the operations on it then fail visibly.
std::filesystem::path DataDir();

// Creates the folder and its parents when missing, readable by their owner only. False (logged) when
// it cannot.
bool EnsureFolder(const std::filesystem::path& folder);

// The regular files directly inside `folder`, oldest first by creation time, ties by name. Creation
// time is the file system's birth time (statx) where it records one, else the last modification time.
// A missing or unreadable folder gives an empty list.
std::vector<std::filesystem::path> ListByCreation(const std::filesystem::path& folder);

// The whole file; std::nullopt (not logged: callers probe for files) when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file);
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// Replaces the file in one step: a reader sees the old content or the new, never a part. Writes a
// temporary file in the same folder, flushes it to disk, renames it over the target and flushes the
// folder. The folder must exist. False (logged) on failure, leaving the old file as it was.
bool WriteFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> data);
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view text);

// True when the file is gone afterwards (also when it was never there).
bool DeleteFile(const std::filesystem::path& file);

// Turns a name that comes from outside (the server, a scanned code, the player) into one file or
// folder name that stays inside the folder it is joined to, different names giving different parts.
// Each "/", "\\", "%", NUL or other control character (below 0x20, and 0x7f) becomes "%" and its two
// upper-case hex digits; the names "", "." and ".." become "%", "%2E" and "%2E%2E". Everything else,
// UTF-8 included, is kept, so plain names (a user id, a file name) are unchanged. (Names longer than
// the file system allows are not shortened: the write then fails and says so.)
std::string SafePathPart(std::string_view name);

}  // namespace engine::io
