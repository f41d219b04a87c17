#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace karvex::sdk {

/// A file of one record a line, appended to by a thread of its own. A full file becomes "<name>.1", replacing the
/// previous one, so the two never take more than twice the limit.
class EventFile {
public:
    static constexpr std::uintmax_t DefaultMaxBytes = 2 * 1024 * 1024;

    explicit EventFile(std::filesystem::path path, std::uintmax_t maxBytes = DefaultMaxBytes);
    /// Writes what is still waiting.
    ~EventFile();

    /// Takes a record without line breaks. One that is larger than the whole file may be is dropped.
    void Append(std::string line);
    /// Waits until everything appended so far has been written.
    void Flush();

private:
    void Run();
    void Write(const std::vector<std::string>& lines) const;

    const std::filesystem::path _path;
    const std::uintmax_t _maxBytes;

    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::string> _waiting;
    bool _writing = false;
    bool _stopping = false;
    /// Logged by the next Append, so that log listeners hear it on the caller's thread.
    std::string _unreportedFailure;
    std::thread _writer;
};

}  // namespace karvex::sdk
