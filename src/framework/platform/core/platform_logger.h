#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <utility>

#include "base/json.h"
#include "framework/platform/core/platform_options.h"

namespace karvex::platform {

class PlatformIdentification;
class PlatformThreading;
class RemoteLogger;

/// The leveled logger that the platform's services share. A message passes when its level is at most the logger's.
class IPlatformLogger {
public:
    virtual ~IPlatformLogger() = default;

    virtual PlatformLogLevel LogLevel() const = 0;
    virtual IPlatformLogger& WithField(const std::string& key, JsonValue value) = 0;
    virtual void Log(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                     std::source_location caller) = 0;

    void Trace(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Trace, nullptr, message, caller);
    }
    void Debug(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Debug, nullptr, message, caller);
    }
    void Info(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Info, nullptr, message, caller);
    }
    void Warning(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Warn, nullptr, message, caller);
    }
    void Error(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Error, nullptr, message, caller);
    }
    void Fatal(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Fatal, nullptr, message, caller);
    }
};

/// One entry as the console line and the log collector show it.
struct LogMessage {
    std::string ClientTimestamp;
    std::optional<std::string> ErrorMessage;
    std::optional<std::string> StackTrace;
    PlatformLogLevel Level = PlatformLogLevel::Info;
    std::string Message;
    std::string FunctionName;
    std::string Filename;
    int LineNumber = 0;
    JsonValue Metadata = JsonValue::Object();

    JsonValue ToJson() const;
};

/// Prints each accepted message on the console as one JSON line, from the main thread.
class PlatformLogger : public IPlatformLogger {
public:
    PlatformLogger(PlatformLogLevel level, const PlatformIdentification* identification, PlatformThreading* threading,
                   std::string sessionId);

    PlatformLogLevel LogLevel() const override { return _level; }
    IPlatformLogger& WithField(const std::string& key, JsonValue value) override;
    void Log(PlatformLogLevel level, const std::exception* exception, std::string_view message,
             std::source_location caller) override;

    const std::string& SessionId() const { return _sessionId; }
    /// Every accepted entry goes to it too.
    void SetRemoteLogger(RemoteLogger* remote) { _remote = remote; }
    /// The whole console line of an entry.
    std::string Format(const LogMessage& entry) const;

private:
    LogMessage Entry(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                     std::source_location caller) const;

    PlatformLogLevel _level;
    const PlatformIdentification* _identification;
    PlatformThreading* _threading;
    std::string _sessionId;
    RemoteLogger* _remote = nullptr;
    JsonValue _fields = JsonValue::Object();
};

/// One id for the whole process, shared by every logger.
std::string ProcessSessionId();

}  // namespace karvex::platform
