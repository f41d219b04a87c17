#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "base/json.h"

namespace karvex::core {

/// The logger of the platform's modules. A message names its places, which the values fill in order:
/// `logger.LogInfo("{player} bought {count}", name, 3)`.
///
/// Its operations are `WithFields`, `LogDebug`, `LogInfo`, `LogWarning` and the two `LogError`. Those that log take
/// any number of values of any type, which a virtual function cannot, so each of them is written here once and ends
/// in `Write`, the one that a logger overrides.
class ILogger {
public:
    /// The platform's log levels. They are called Level here, since LogLevel already names the engine's own levels
    /// (base/log.h), to which the lines are written, and the threshold that EngineLogger answers.
    enum class Level { Verbose, Debug, Information, Warning, Error, Fatal };
    using Values = std::vector<FormatArgument>;

    virtual ~ILogger() = default;

    /// A logger whose lines also carry the members of that JSON object.
    virtual std::shared_ptr<ILogger> WithFields(const JsonValue& fields) const = 0;
    virtual void Write(Level level, std::string_view message, const Values& values,
                       const std::exception* exception) const = 0;

    template <class... Args>
    void LogDebug(std::string_view message, const Args&... values) const {
        Write(Level::Debug, message, {FormatArgument(values)...}, nullptr);
    }
    template <class... Args>
    void LogInfo(std::string_view message, const Args&... values) const {
        Write(Level::Information, message, {FormatArgument(values)...}, nullptr);
    }
    template <class... Args>
    void LogWarning(std::string_view message, const Args&... values) const {
        Write(Level::Warning, message, {FormatArgument(values)...}, nullptr);
    }
    template <class... Args>
    void LogError(std::string_view message, const Args&... values) const {
        Write(Level::Error, message, {FormatArgument(values)...}, nullptr);
    }
    template <class... Args>
    void LogError(const std::exception& exception, std::string_view message, const Args&... values) const {
        Write(Level::Error, message, {FormatArgument(values)...}, &exception);
    }
};

/// Drops everything. It is also what the quiet front ends come to: a module that writes through a logger nobody reads
/// is handed one of these (or the factory's, logger_factory.h), where it would otherwise take a static facade whose
/// calls all go nowhere. Code that means its lines to be read writes to the engine's log (base/log.h), which is also
/// the engine's log handler and its formatted-line helper: its levels are the handler's, with no assert level to drop,
/// and its lines are formatted as they are written.
class NullLogger : public ILogger, public std::enable_shared_from_this<NullLogger> {
public:
    /// This logger itself: it has no fields to add to.
    std::shared_ptr<ILogger> WithFields(const JsonValue& fields) const override;
    void Write(Level, std::string_view, const Values&, const std::exception*) const override {}
};

/// The one logger that the platform's modules share in the process: a `NullLogger` until a module stores its own.
class Logger {
public:
    static std::shared_ptr<ILogger> logger();
    /// None puts the `NullLogger` back, so that a reader always has a logger to write to.
    static void SetLogger(std::shared_ptr<ILogger> logger);
};

/// Turns the named places of a message into numbered ones.
class Sanitizer {
public:
    /// Numbers the places of a message in their order: "{player} bought {count}" becomes "{0} bought {1}".
    static std::string Sanitize(std::string_view message);
};

/// Writes to the engine's log, with its fields after each line.
class EngineLogger : public ILogger {
public:
    explicit EngineLogger(JsonValue fields = {});

    /// Without values, the message as it is.
    static std::string Format(std::string_view message, const Values& values);

    /// Throws ArgumentError for a field that it already has.
    std::shared_ptr<ILogger> WithFields(const JsonValue& fields) const override;
    void Write(Level level, std::string_view message, const Values& values,
               const std::exception* exception) const override;
    /// The least level that is written.
    Level LogLevel() const { return _logLevel; }

private:
    JsonValue _fields;
    std::string _serializedFields;
    /// Never set: every line is written.
    Level _logLevel = Level::Verbose;
};

}  // namespace karvex::core
