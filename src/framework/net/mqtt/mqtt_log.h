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
    virtual void Write(std::string_view message) = 0;
    virtual void Write(LogLevel level, std::string_view message) = 0;
    virtual LogLevel LoggingLevel() const = 0;
    virtual void SetLoggingLevel(LogLevel level) = 0;
};

/// The sink that the log installs by itself: it discards everything, and has no level.
class ConsoleLog final : public ILog {
public:
    void Write(std::string_view) override {}
    void Write(LogLevel, std::string_view) override {}
    /// Both throw NotImplementedException.
    LogLevel LoggingLevel() const override;
    void SetLoggingLevel(LogLevel level) override;
};

/// The client's own log. Until a sink is set, as in the game, it goes to a ConsoleLog and so nowhere.
namespace Log {
/// The current sink; a new ConsoleLog when there is none. The name and the folder are not used.
ILog& CreateLog(std::string_view name);
ILog& CreateLog(const std::filesystem::path& folder, std::string_view name);
/// Nothing in the game calls it, so the client's reports go nowhere there; it is how a user of the client puts a
/// sink of its own, the file log among them, in the ConsoleLog's place. None puts the ConsoleLog back at the next use.
void SetSink(std::unique_ptr<ILog> sink);
void Write(std::string_view message);
void Write(LogLevel level, std::string_view message);
}  // namespace Log

/// What a log does when its file is full: go on, start it afresh, or move to a new one.
KARVEX_ENUM(LogFileModes, NORMAL, ROTATE, SEPARATE);

/// Writes dated lines to "<name>.log", and the same without dates to standard output.
class FileLog : public ILog {
public:
    FileLog(std::filesystem::path folder, std::string name, LogFileModes mode = LogFileModes::ROTATE);
    /// In the process's current folder.
    explicit FileLog(std::string name);

    void Write(LogLevel level, std::string_view message) override;
    /// As DEBUG, whatever the logging level.
    void Write(std::string_view message) override { WriteEntry(LogLevel::DEBUG, message); }
    LogLevel LoggingLevel() const override { return _loggingLevel; }
    void SetLoggingLevel(LogLevel level) override { _loggingLevel = level; }

    const std::filesystem::path& Filename() const { return _filename; }
    const std::string& Name() const { return _name; }
    LogFileModes Mode() const { return _mode; }
    void SetMode(LogFileModes mode) { _mode = mode; }
    int MaxSize() const { return _maxSize; }
    void SetMaxSize(int kilobytes) { _maxSize = kilobytes; }

private:
    /// In the folder of the current file.
    std::filesystem::path NewFilename(const std::filesystem::path& folder) const;
    void WriteEntry(LogLevel level, std::string_view message);
    void Append(std::string_view text);

    std::filesystem::path _filename;
    std::string _name;
    int _maxSize = 1024;
    LogFileModes _mode;
    LogLevel _loggingLevel = LogLevel::DEV;
};

}  // namespace karvex::net::mqtt
