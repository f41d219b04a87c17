#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <utility>

#include "base/format.h"
#include "base/json.h"
#include "framework/platform/core/platform_options.h"

namespace karvex::platform {

class IPlatformApplicationEvents;
class IPlatformIdentification;
class IPlatformNetworking;
class IPlatformThreading;

/// A message text and where it was logged from; "{0}", "{1}" ... are filled only when arguments follow it.
struct LogText {
    LogText(const char* text, std::source_location caller = std::source_location::current())
        : text(text), caller(caller) {}
    LogText(std::string_view text, std::source_location caller = std::source_location::current())
        : text(text), caller(caller) {}
    LogText(const std::string& text, std::source_location caller = std::source_location::current())
        : text(text), caller(caller) {}

    std::string_view text;
    std::source_location caller;
};

/// The platform's one formatting rule for its log texts: a text without arguments stands unchanged, braces and all;
/// with arguments it is composite-formatted ("{0}", "{1}" ...) in the invariant culture.
struct StringUtils {
    static std::string Format(std::string_view text) { return std::string(text); }
    template <class First, class... Rest>
    static std::string Format(std::string_view text, const First& first, const Rest&... rest) {
        return karvex::Format(text, first, rest...);
    }
};

/// The leveled logger that the platform's services share. A message passes when its level is at most the logger's.
class IPlatformLogger {
public:
    virtual ~IPlatformLogger() = default;

    virtual PlatformLogLevel LogLevel() const = 0;
    virtual IPlatformLogger& WithField(const std::string& key, JsonValue value) = 0;
    /// Where every level's method ends. One form serves with and without an exception (null when there is none),
    /// and the message comes already formatted: the methods below format it, and only when it will pass the level.
    virtual void Log(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                     std::source_location caller) = 0;

    /// Each member of the object, as `WithField` stores it.
    IPlatformLogger& WithFields(const JsonValue& fields);

    void LogTrace(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Trace, nullptr, message, caller);
    }
    void LogDebug(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Debug, nullptr, message, caller);
    }
    void LogInfo(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Info, nullptr, message, caller);
    }
    void LogWarning(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Warn, nullptr, message, caller);
    }
    void LogError(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Error, nullptr, message, caller);
    }
    void LogFatal(std::string_view message, std::source_location caller = std::source_location::current()) {
        Log(PlatformLogLevel::Fatal, nullptr, message, caller);
    }

    /// The entry carries the exception's message.
    void LogWarning(const std::exception& exception, LogText message) {
        Log(PlatformLogLevel::Warn, &exception, message.text, message.caller);
    }
    void LogError(const std::exception& exception, LogText message) {
        Log(PlatformLogLevel::Error, &exception, message.text, message.caller);
    }
    void LogFatal(const std::exception& exception, LogText message) {
        Log(PlatformLogLevel::Fatal, &exception, message.text, message.caller);
    }
    template <class First, class... Rest>
    void LogWarning(const std::exception& exception, LogText message, const First& first, const Rest&... rest) {
        Formatted(PlatformLogLevel::Warn, &exception, message, first, rest...);
    }
    template <class First, class... Rest>
    void LogError(const std::exception& exception, LogText message, const First& first, const Rest&... rest) {
        Formatted(PlatformLogLevel::Error, &exception, message, first, rest...);
    }
    template <class First, class... Rest>
    void LogFatal(const std::exception& exception, LogText message, const First& first, const Rest&... rest) {
        Formatted(PlatformLogLevel::Fatal, &exception, message, first, rest...);
    }

    /// Composite formatting in the invariant culture, done only when the level lets the message through.
    template <class First, class... Rest>
    void LogTrace(LogText message, const First& first, const Rest&... rest) {
        Formatted(PlatformLogLevel::Trace, nullptr, message, first, rest...);
    }
    template <class First, class... Rest>
    void LogDebug(LogText message, const First& first, const Rest&... rest) {
        Formatted(PlatformLogLevel::Debug, nullptr, message, first, rest...);
    }
    template <class First, class... Rest>
    void LogInfo(LogText message, const First& first, const Rest&... rest) {
        Formatted(PlatformLogLevel::Info, nullptr, message, first, rest...);
    }
    template <class First, class... Rest>
    void LogWarning(LogText message, const First& first, const Rest&... rest) {
        Formatted(PlatformLogLevel::Warn, nullptr, message, first, rest...);
    }
    template <class First, class... Rest>
    void LogError(LogText message, const First& first, const Rest&... rest) {
        Formatted(PlatformLogLevel::Error, nullptr, message, first, rest...);
    }
    template <class First, class... Rest>
    void LogFatal(LogText message, const First& first, const Rest&... rest) {
        Formatted(PlatformLogLevel::Fatal, nullptr, message, first, rest...);
    }

protected:
    /// Formats only when the level lets the message through; a text without arguments is passed on unchanged.
    template <class... Args>
    void Formatted(PlatformLogLevel level, const std::exception* exception, LogText message, const Args&... args) {
        if (static_cast<int>(LogLevel()) < static_cast<int>(level)) return;
        Log(level, exception, StringUtils::Format(message.text, args...), message.caller);
    }
};

/// The logger's own fields, sorted by key. Every entry shares the logger's map, so a field set later shows in entries
/// that are still waiting to be uploaded.
using CustomFields = std::map<std::string, JsonValue, std::less<>>;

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
    std::shared_ptr<const CustomFields> Metadata;

    JsonValue MetadataJson() const;
    JsonValue ToJson() const;
};

/// An entry with the game, session and player that logged it; the console line is made from it.
struct FullLogMessage : LogMessage {
    /// Each is null when the logger has no identification.
    JsonValue ID;
    JsonValue SessionID;
    JsonValue PlayerID;
    JsonValue ProjectName;
    JsonValue ProjectVersion;

    /// Every property in its declared order, nulls included.
    JsonValue ToJson() const;
};

/// Turns an entry into the console line.
class IFormatter {
public:
    virtual ~IFormatter() = default;

    virtual std::string Format(const FullLogMessage& entry) const = 0;
};

/// One JSON object per line.
class JsonFormatter final : public IFormatter {
public:
    std::string Format(const FullLogMessage& entry) const override;
};

/// The session id every logger of the process carries.
class ISessionIDProvider {
public:
    virtual ~ISessionIDProvider() = default;

    virtual std::string GetSessionID() = 0;
};

/// One random id, made the first time it is asked for and kept until the process ends.
class SessionIDProvider final : public ISessionIDProvider {
public:
    std::string GetSessionID() override;
};

/// Where accepted console lines are written.
class ILocalLogger {
public:
    virtual ~ILocalLogger() = default;

    virtual void Log(PlatformLogLevel level, const std::string& text) = 0;
};

/// The engine's console: fatal and error lines as errors, warnings as warnings, `Suppress` nowhere, the rest as plain
/// lines.
class LocalLogger final : public ILocalLogger {
public:
    void Log(PlatformLogLevel level, const std::string& text) override;
};

/// Where accepted entries are kept for upload.
class IRemoteLogger {
public:
    virtual ~IRemoteLogger() = default;

    /// Safe on any thread.
    virtual void Log(LogMessage entry) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

/// Prints each accepted message on the console as one JSON line, from the main thread, and hands it to the remote
/// logger when there is one. It also reports exceptions that end the process.
class PlatformLogger : public IPlatformLogger {
public:
    /// An absent local logger or formatter (one that a tool or a test leaves out, or that a builder was handed empty)
    /// is replaced by the default, so that an accepted message always has a console line and a place to print it.
    PlatformLogger(PlatformLogLevel level, const IPlatformIdentification* identification, IPlatformThreading* threading,
                   std::string sessionId, std::shared_ptr<ILocalLogger> localLogger = {},
                   std::unique_ptr<IRemoteLogger> remoteLogger = {}, std::shared_ptr<IFormatter> formatter = {});
    ~PlatformLogger() override;
    PlatformLogger(const PlatformLogger&) = delete;
    PlatformLogger& operator=(const PlatformLogger&) = delete;

    PlatformLogLevel LogLevel() const override { return _level; }
    IPlatformLogger& WithField(const std::string& key, JsonValue value) override;
    void Log(PlatformLogLevel level, const std::exception* exception, std::string_view message,
             std::source_location caller) override;
    /// At a level given as a value, with or without an exception, formatted as the level's own methods are.
    template <class... Args>
    void Log(PlatformLogLevel level, LogText message, const Args&... args) {
        Formatted(level, nullptr, message, args...);
    }
    template <class... Args>
    void Log(PlatformLogLevel level, const std::exception& exception, LogText message, const Args&... args) {
        Formatted(level, &exception, message, args...);
    }

    const std::string& SessionId() const { return _sessionId; }
    /// Absent unless remote logging is switched on.
    IRemoteLogger* Remote() const { return _remote.get(); }
    /// The whole console line of an entry.
    std::string Format(const LogMessage& entry) const;

    /// What the logger writes for an exception that ends the process: a fatal entry, then an error entry. The
    /// process-wide watch of such exceptions calls it, and the tests call it in its place.
    void LogUnhandledException(const std::exception& exception, bool isTerminating);

private:
    void Write(PlatformLogLevel level, const std::exception* exception, std::string_view message,
               std::string_view function, std::string_view file, int line, bool printHere = false);
    LogMessage Entry(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                     std::string_view function, std::string_view file, int line) const;

    PlatformLogLevel _level;
    const IPlatformIdentification* _identification;
    IPlatformThreading* _threading;
    std::string _sessionId;
    std::shared_ptr<ILocalLogger> _local;
    /// May be absent: then entries are written locally only.
    std::unique_ptr<IRemoteLogger> _remote;
    std::shared_ptr<IFormatter> _formatter;
    std::shared_ptr<CustomFields> _fields = std::make_shared<CustomFields>();
};

/// A device and player description that the platform's package declares beside its logger. Nothing in the platform
/// or the game fills or reads it: the console line takes its player and game fields from the identification instead.
struct PlayerInfo {
    std::string DeviceId;
    std::string DeviceModel;
    std::string OsVersion;
    std::string Locale;
    std::string TimeZone;
    bool IsSmart = false;
    int SdkVersion = 0;
    std::string Name;
    std::string PublicPlayerId;
};

/// Remote logging was asked for, but the entries could not be filed under any game.
class NoProjectIdException : public std::runtime_error {
public:
    NoProjectIdException()
        : std::runtime_error(
              "You attempted to create a logger instance with remote logging enabled, but no project identifier was "
              "set.") {}
};

/// Builds the platform's logger and, when the options switch remote logging on, its remote logger.
class PlatformLoggerBuilder {
public:
    /// Exactly one of the two is set.
    struct Built {
        std::unique_ptr<PlatformLogger> logger;
        std::exception_ptr error;
    };

    /// Without options: level `Info`, remote logging off.
    PlatformLoggerBuilder(const IPlatformIdentification* identification, IPlatformThreading* threading,
                          std::optional<PlatformLoggerOptions> options);

    /// The value as it is.
    PlatformLoggerBuilder& WithCustomField(const std::string& field, JsonValue value);
    /// The text form of each value.
    PlatformLoggerBuilder& WithCustomFields(const JsonValue& fields);
    PlatformLoggerBuilder& SetSessionIDProvider(std::shared_ptr<ISessionIDProvider> provider);
    PlatformLoggerBuilder& SetLocalLogger(std::shared_ptr<ILocalLogger> logger);
    PlatformLoggerBuilder& SetRemoteLogger(std::unique_ptr<IRemoteLogger> logger);
    /// What the default remote logger needs.
    PlatformLoggerBuilder& SetRemoteLoggerDependencies(IPlatformNetworking* networking,
                                                       IPlatformApplicationEvents* events,
                                                       IPlatformThreading* threading);

    Built Build();

private:
    const IPlatformIdentification* _identification;
    IPlatformThreading* _threading;
    PlatformLoggerOptions _options;
    std::shared_ptr<ISessionIDProvider> _sessionIds = std::make_shared<SessionIDProvider>();
    std::shared_ptr<ILocalLogger> _local = std::make_shared<LocalLogger>();
    std::shared_ptr<IFormatter> _formatter = std::make_shared<JsonFormatter>();
    std::unique_ptr<IRemoteLogger> _remote;
    IPlatformNetworking* _remoteNetworking = nullptr;
    IPlatformApplicationEvents* _remoteEvents = nullptr;
    IPlatformThreading* _remoteThreading = nullptr;
    JsonValue _fields = JsonValue::Object();
};

}  // namespace karvex::platform
