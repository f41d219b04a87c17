#include "base/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "base/errors.h"

namespace karvex {

namespace {

namespace fs = std::filesystem;

constexpr mode_t SharedMode = 0666;
constexpr mode_t UserOnlyMode = 0600;

[[noreturn]] void Fail(std::string_view verb, const fs::path& path) {
    throw IoError(fmt::format("Cannot {} \"{}\": {}", verb, path.string(), std::generic_category().message(errno)));
}

class OpenFile {
public:
    OpenFile(const fs::path& path, int flags, mode_t mode = SharedMode)
        : _path(path), _descriptor(open(path.c_str(), flags | O_CLOEXEC, mode)) {
        if (_descriptor < 0) Fail("open", path);
    }
    OpenFile(const OpenFile&) = delete;
    ~OpenFile() { close(_descriptor); }

    std::string ReadAll() {
        std::string contents;
        char block[1 << 16];
        while (const ssize_t count = read(_descriptor, block, sizeof(block))) {
            if (count < 0 && errno != EINTR) Fail("read", _path);
            if (count > 0) contents.append(block, count);
        }
        return contents;
    }

    void Write(std::string_view contents) {
        while (!contents.empty()) {
            const ssize_t count = write(_descriptor, contents.data(), contents.size());
            if (count < 0 && errno != EINTR) Fail("write", _path);
            if (count > 0) contents.remove_prefix(count);
        }
    }

    void Sync() {
        if (fsync(_descriptor) != 0) Fail("flush", _path);
    }

private:
    fs::path _path;
    int _descriptor;
};

/// A failure shows when the file is opened.
void CreateFolderOf(const fs::path& path) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
}

/// Unique, so that two threads or processes writing one file cannot mix their contents.
fs::path TemporaryPathFor(const fs::path& path) {
    static std::atomic<unsigned> writeCount;
    return fmt::format("{}.{}-{}.tmp", path.string(), getpid(), ++writeCount);
}

}  // namespace

bool FileExists(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

std::string ReadFile(const fs::path& path) {
    return OpenFile(path, O_RDONLY).ReadAll();
}

std::optional<std::string> TryReadFile(const fs::path& path) {
    if (!FileExists(path)) return std::nullopt;
    try {
        return ReadFile(path);
    } catch (const IoError&) {
        return std::nullopt;
    }
}

void WriteFileAtomically(const fs::path& path, std::string_view contents, WriteOptions options) {
    // A device or a pipe is written through: renaming a file over it would put a plain file in its place.
    struct stat target{};
    if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
        OpenFile(path, O_WRONLY).Write(contents);
        return;
    }
    CreateFolderOf(path);
    const fs::path temporary = TemporaryPathFor(path);
    try {
        OpenFile file(temporary, O_WRONLY | O_CREAT | O_TRUNC, options.userOnly ? UserOnlyMode : SharedMode);
        file.Write(contents);
        if (options.durable) file.Sync();
        RenameFile(temporary, path);
    } catch (const IoError&) {
        unlink(temporary.c_str());
        throw;
    }
}

void WriteFileDurably(const fs::path& path, std::string_view contents) {
    CreateFolderOf(path);
    OpenFile file(path, O_WRONLY | O_CREAT | O_TRUNC);
    file.Write(contents);
    file.Sync();
}

void AppendToFile(const fs::path& path, std::string_view contents) {
    CreateFolderOf(path);
    OpenFile(path, O_WRONLY | O_CREAT | O_APPEND).Write(contents);
}

void RenameFile(const fs::path& from, const fs::path& to) {
    if (rename(from.c_str(), to.c_str()) != 0) Fail("replace", to);
}

bool DeleteFile(const fs::path& path) {
    if (unlink(path.c_str()) == 0) return true;
    if (errno != ENOENT && errno != ENOTDIR) Fail("delete", path);
    return false;
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::ranges::none_of(name, [](unsigned char byte) { return byte < ' ' || byte == '/' || byte == '\\'; });
}

}  // namespace karvex
