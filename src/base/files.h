#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Contents are bytes in a std::string. Failures throw IoError, naming the file.

namespace karvex {

bool FileExists(const std::filesystem::path& path);
std::string ReadFile(const std::filesystem::path& path);
/// Empty when the file is missing or cannot be read.
std::optional<std::string> TryReadFile(const std::filesystem::path& path);

struct WriteOptions {
    /// The data reaches the disk before the rename. Without it the write survives a kill, but not a power cut.
    bool durable = true;
    /// Only the user may read the file.
    bool userOnly = false;
};

/// Replaces the file in one step, creating its folder: whatever happens, it holds the old contents or the new. A
/// device or a pipe is written to as it stands. The first write of a file in a process removes the temporaries of it
/// that processes killed in the middle of a write left behind.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, WriteOptions options = {});
/// Writes in place, creating the folder; the data is on the disk when it returns.
void WriteFileDurably(const std::filesystem::path& path, std::string_view contents);
void AppendToFile(const std::filesystem::path& path, std::string_view contents);
/// Replaces the target in one step.
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
/// Answers whether there was such a file.
bool DeleteFile(const std::filesystem::path& path);

/// Whether a name from outside can be one file's name: not empty, "." or "..", and no separator or control character.
bool IsSafeFileName(std::string_view name);

}  // namespace karvex
