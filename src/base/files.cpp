#include "base/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <set>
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

/// The process that wrote a temporary of `fileName`, when `name` is one: "NAME.PID-COUNT.tmp".
std::optional<pid_t> WriterOfTemporary(std::string_view name, std::string_view fileName) {
    constexpr std::string_view Suffix = ".tmp";
    if (name.size() <= fileName.size() + 1 + Suffix.size() || !name.starts_with(fileName) ||
        name[fileName.size()] != '.' || !name.ends_with(Suffix)) {
        return std::nullopt;
    }
    const std::string_view stamp = name.substr(fileName.size() + 1, name.size() - fileName.size() - 1 - Suffix.size());
    const std::size_t dash = stamp.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto isCount = [](std::string_view digits) {
        return !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pidText = stamp.substr(0, dash);
    if (!isCount(pidText) || !isCount(stamp.substr(dash + 1))) return std::nullopt;
    pid_t pid = 0;
    if (std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid).ec != std::errc() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

/// A process killed between writing a temporary and renaming it leaves the temporary behind. Those of processes that
/// are gone are removed, once in each process for each file; a temporary of a live process, this one included, may be
/// in the middle of its write and stays, and so does one whose process cannot be told apart from a live one.
void RemoveStaleTemporaries(const fs::path& path) {
    static std::mutex mutex;
    static std::set<fs::path> swept;
    {
        const std::scoped_lock lock(mutex);
        if (!swept.insert(path).second) return;
    }
    const std::string fileName = path.filename().string();
    std::error_code error;
    for (fs::directory_iterator entry(path.parent_path().empty() ? "." : path.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::optional<pid_t> writer = WriterOfTemporary(name, fileName);
        if (!writer || *writer == getpid()) continue;
        if (kill(*writer, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored)) fs::remove(entry->path(), ignored);
    }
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
    RemoveStaleTemporaries(path);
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
