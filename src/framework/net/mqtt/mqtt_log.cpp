/*
 * Keeps the client's current sink and implements the file log that can take its place. Log::Write
 * asks CreateLog for the sink each time, so one set later hears the next report. In a FileLog both
 * ways of writing meet in WriteEntry, which builds the line and hands it to Append; Append opens
 * the file anew for each text and decides from its size whether to go on, empty it or change its
 * name.
 */
#include "framework/net/mqtt/mqtt_log.h"

#include <fmt/core.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/culture.h"
#include "base/date_time.h"
#include "base/errors.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/net/mqtt/mqtt_errors.h"

namespace karvex::net::mqtt {
namespace {

/// The current sink; none until first use.
Global<std::unique_ptr<ILog>> _log;

DateTime LocalNow() {
    return DateTime(Time::UtcTicks(), DateTimeKind::Utc).ToLocalTime();
}

}  // namespace

LogLevel ConsoleLog::LoggingLevel() const {
    throw NotImplementedException("The method or operation is not implemented.");
}

void ConsoleLog::SetLoggingLevel(LogLevel) {
    throw NotImplementedException("The method or operation is not implemented.");
}

ILog& Log::CreateLog(std::string_view) {
    if (!*_log) *_log = std::make_unique<ConsoleLog>();
    return **_log;
}

ILog& Log::CreateLog(const std::filesystem::path&, std::string_view name) {
    return CreateLog(name);
}

// Destroys the sink before it, so a reference that CreateLog gave out must not be used after this.
void Log::SetSink(std::unique_ptr<ILog> sink) {
    *_log = std::move(sink);
}

void Log::Write(std::string_view message) {
    CreateLog("Unknown").Write(message);
}

void Log::Write(LogLevel level, std::string_view message) {
    CreateLog("Unknown").Write(level, message);
}

FileLog::FileLog(std::filesystem::path folder, std::string name, LogFileModes mode)
    : _name(std::move(name)), _mode(mode) {
    // Set in the body, not in the initialiser list: `_filename` is declared before `_name` and
    // `_mode`, which NewFilename reads.
    _filename = NewFilename(folder);
    Append("#\n# Creating new log\n#\n");
}

FileLog::FileLog(std::string name) : FileLog(std::filesystem::current_path(), std::move(name)) {}

// The folder and the name are joined with this system's own separator, not a backslash.
std::filesystem::path FileLog::NewFilename(const std::filesystem::path& folder) const {
    return folder /
           (_mode == LogFileModes::SEPARATE ? fmt::format("{}_{}.log", _name, LocalNow().Ticks()) : _name + ".log");
}

void FileLog::Write(LogLevel level, std::string_view message) {
    if (level >= _loggingLevel) WriteEntry(level, message);
}

void FileLog::WriteEntry(LogLevel level, std::string_view message) {
    const std::string entry = fmt::format("[{}]{}\n", EnumName(level), message);
    const Culture& culture = Culture::Current();
    const DateTime now = LocalNow();
    // One reading of the clock gives both parts, so date and time cannot fall on two sides of
    // midnight.
    Append(now.ToString(culture.shortDatePattern, culture) + " - " + now.ToString(culture.longTimePattern, culture) +
           " - " + entry);
    fmt::print("{}", entry);
}

void FileLog::Append(std::string_view text) {
    std::error_code missing;
    const auto size = std::filesystem::file_size(_filename, missing);
    // Whole kilobytes, measured before writing: at the default 1024, a file of 1,048,575 bytes
    // still takes an entry and one of 1,048,576 is full. A missing file is not full; opening it
    // creates it.
    const bool isFull = !missing && size / 1024 >= static_cast<size_t>(_maxSize);
    // SEPARATE gets a new name from the ticks; the other modes get "<name>.log", so NORMAL goes on
    // appending past the limit.
    if (isFull) _filename = NewFilename(_filename.parent_path());

    // A full rotating log starts its one file afresh: writing over the oldest bytes in place would leave torn lines
    // of the old content behind the new ones.
    std::ofstream file(_filename, isFull && _mode == LogFileModes::ROTATE ? std::ios::trunc : std::ios::app);
    if (!file) {
        fmt::print("Failed to open log file: {}\n", std::strerror(errno));
    } else if (!(file << text << std::flush)) {
        fmt::print("Failed writing to log: {}\n", std::strerror(errno));
    }
}

}  // namespace karvex::net::mqtt
