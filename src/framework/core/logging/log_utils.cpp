/*
 * Sorts the lines of the engine's log handler by kind into the levels of the engine's log, while
 * the LogUtils front end ends in one shared null logger.
 */
#include "framework/core/logging/log_utils.h"

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/global.h"

namespace karvex::core {

namespace {

Global<NullLogger> nullLogger;

}  // namespace

const ILogger& LogUtils::logger() {
    return *nullLogger;
}

void DefaultLogger::Write(LogType logType, const Object*, const std::string& text) const {
    switch (logType) {
        case LogType::Error: Log::Write(LogLevel::Error, text); break;
        case LogType::Warning: Log::Write(LogLevel::Warning, text); break;
        case LogType::Log: Log::Write(LogLevel::Info, text); break;
        // Log::Exception takes an exception, as in LogException below, so the bare text is wrapped
        // in one first.
        case LogType::Exception: Log::Exception(Error(text)); break;
        case LogType::Assert: break;
    }
}

void DefaultLogger::LogException(const std::exception& exception, const Object*) const {
    Log::Exception(exception);
}

void LoggerEnhanced::Logger::Write(const std::string& text) {
    Log::Write(LogLevel::Info, text);
}

}  // namespace karvex::core
