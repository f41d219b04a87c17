#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/enum.h"

namespace karvex::net::mqtt {

KARVEX_ENUM(LogLevel, DEV, DEBUG, INFO, ERROR, CRITICAL);

/// Where the MQTT client's reports go.
class ILog {
public:
    virtual ~ILog() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// The client's own log. Until a sink is set, as in the game, it discards everything.
namespace Log {
void SetSink(std::unique_ptr<ILog> sink);
void Write(LogLevel level, std::string_view message);
}  // namespace Log

/// What a log does when its file is full: go on, start it afresh, or move to a new one.
enum class LogFileModes { Normal, Rotate, Separate };

/// Writes dated lines to "<name>.log", and the same without dates to standard output.
class FileLog : public ILog {
public:
    FileLog(std::filesystem::path folder, std::string name, LogFileModes mode = LogFileModes::Rotate);

    void Write(LogLevel level, std::string_view message) override;
    /// As DEBUG, whatever the logging level.
    void Write(std::string_view message) { WriteEntry(LogLevel::DEBUG, message); }

    const std::filesystem::path& Filename() const { return _filename; }
    void SetLoggingLevel(LogLevel level) { _loggingLevel = level; }
    void SetMaxSize(int kilobytes) { _maxSize = kilobytes; }

private:
    std::filesystem::path NewFilename() const;
    void WriteEntry(LogLevel level, std::string_view message);
    void Append(std::string_view text);

    std::filesystem::path _folder;
    std::string _name;
    LogFileModes _mode;
    std::filesystem::path _filename;
    LogLevel _loggingLevel = LogLevel::DEV;
    int _maxSize = 1024;
};

}  // namespace karvex::net::mqtt
