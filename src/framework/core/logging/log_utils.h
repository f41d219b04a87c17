#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "base/enum.h"
#include "base/format.h"
#include "base/json.h"
#include "framework/core/logging/logger.h"

namespace karvex {
class Object;
}

namespace karvex::core {

/// A static front end over the platform's logger. Its logger is the null logger, set once, so every call is dropped.
class LogUtils {
public:
    template <class... Args>
    static void Log(std::string_view message, const Args&... values) {
        LogInfo(message, values...);
    }
    template <class... Args>
    static void LogDebug(std::string_view message, const Args&... values) {
        logger().LogDebug(message, values...);
    }
    template <class... Args>
    static void LogInfo(std::string_view message, const Args&... values) {
        logger().LogInfo(message, values...);
    }
    template <class... Args>
    static void LogError(std::string_view message, const Args&... values) {
        logger().LogError(message, values...);
    }
    template <class... Args>
    static void LogWarning(std::string_view message, const Args&... values) {
        logger().LogWarning(message, values...);
    }

    template <class... Args>
    static void LogDebugWithFields(std::string_view message, const JsonValue& fields, const Args&... values) {
        logger().WithFields(fields)->LogDebug(message, values...);
    }
    template <class... Args>
    static void LogInfoWithFields(std::string_view message, const JsonValue& fields, const Args&... values) {
        logger().WithFields(fields)->LogInfo(message, values...);
    }
    template <class... Args>
    static void LogErrorWithFields(std::string_view message, const JsonValue& fields, const Args&... values) {
        logger().WithFields(fields)->LogError(message, values...);
    }
    template <class... Args>
    static void LogWarningWithFields(std::string_view message, const JsonValue& fields, const Args&... values) {
        logger().WithFields(fields)->LogWarning(message, values...);
    }

    static std::string SessionID() { return "none"; }

private:
    static const ILogger& logger();
};

/// The kinds of line that the engine's log handler is given.
KARVEX_ENUM(LogType, Error, Assert, Warning, Log, Exception);

/// An engine log handler that writes to the engine's log. The context object of a line is not written.
class DefaultLogger {
public:
    /// An assertion writes nothing; an exception is written as one whose message is the formatted text.
    template <class... Args>
    void LogFormat(LogType logType, const Object* context, std::string_view format, const Args&... args) const {
        Write(logType, context, karvex::Format(format, args...));
    }
    void LogException(const std::exception& exception, const Object* context) const;

private:
    void Write(LogType logType, const Object* context, const std::string& text) const;
};

namespace LoggerEnhanced {

/// Writes information lines of positionally formatted text to the engine's log.
class Logger {
public:
    template <class... Args>
    static void LogFormatted(std::string_view format, const Args&... args) {
        Write(karvex::Format(format, args...));
    }

private:
    static void Write(const std::string& text);
};

}  // namespace LoggerEnhanced

}  // namespace karvex::core
