#include "engine/sdk/event_file.h"

#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/files.h"
#include "base/log.h"

namespace karvex::sdk {

EventFile::EventFile(std::filesystem::path path, std::uintmax_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes), _writer(&EventFile::Run, this) {}

EventFile::~EventFile() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _writer.join();
}

void EventFile::Append(std::string line) {
    if (line.size() >= _maxBytes) return;
    std::unique_lock lock(_mutex);
    _waiting.push_back(std::move(line));
    const std::string failure = std::exchange(_unreportedFailure, {});
    lock.unlock();
    _changed.notify_all();
    if (!failure.empty()) Log::Warning("Records are being lost: {}", failure);
}

void EventFile::Flush() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _waiting.empty() && !_writing; });
}

void EventFile::Run() {
    bool wasFailing = false;
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [this] { return _stopping || !_waiting.empty(); });
        if (_waiting.empty()) return;
        const std::vector<std::string> lines = std::exchange(_waiting, {});
        _writing = true;
        lock.unlock();

        std::string failure;
        try {
            Write(lines);
        } catch (const IoError& error) {
            failure = error.what();
        }

        lock.lock();
        if (!failure.empty() && !wasFailing) _unreportedFailure = failure;
        wasFailing = !failure.empty();
        _writing = false;
        _changed.notify_all();
    }
}

void EventFile::Write(const std::vector<std::string>& lines) const {
    std::error_code missing;
    std::uintmax_t stored = std::filesystem::file_size(_path, missing);
    if (missing) stored = 0;

    std::string text;
    for (const std::string& line : lines) {
        if (stored + text.size() + line.size() >= _maxBytes) {
            AppendToFile(_path, std::exchange(text, {}));
            RenameFile(_path, _path.string() + ".1");
            stored = 0;
        }
        text += line;
        text += '\n';
    }
    AppendToFile(_path, text);
}

}  // namespace karvex::sdk
