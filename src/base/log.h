#pragma once

#include <fmt/core.h>

#include <exception>
#include <functional>
#include <string_view>

#include "base/function_ref.h"

namespace karvex {

enum class LogLevel { Debug, Info, Warning, Error, Exception };

/// The process's log: standard error and the listeners. Safe on any thread.
/// Each level takes a finished text, or a format with arguments: `Log::Warning("No weapon {}", id)`.
namespace Log {

void Write(LogLevel level, std::string_view message);
void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args arguments);

void Debug(std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
/// Logs the exception's type and message, after `context` if there is one.
void Exception(const std::exception& exception, std::string_view context = {});

template <class First, class... Rest>
void Debug(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    WriteFormatted(LogLevel::Debug, format, fmt::make_format_args(first, rest...));
}
template <class First, class... Rest>
void Info(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    WriteFormatted(LogLevel::Info, format, fmt::make_format_args(first, rest...));
}
template <class First, class... Rest>
void Warning(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    WriteFormatted(LogLevel::Warning, format, fmt::make_format_args(first, rest...));
}
template <class First, class... Rest>
void Error(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest) {
    WriteFormatted(LogLevel::Error, format, fmt::make_format_args(first, rest...));
}

/// Runs the action; an exception is logged and goes no further. Answers whether the action ran to its end.
bool Catching(FunctionRef<void()> action, std::string_view context = {});

/// The lowest level printed to standard error (Info at first). Listeners hear every level.
void SetConsoleLevel(LogLevel level);

}  // namespace Log

/// Hears every log message for as long as it exists, on the thread that wrote it.
class LogListener {
public:
    using Handler = std::function<void(LogLevel level, std::string_view message)>;

    explicit LogListener(Handler handler);
    LogListener(const LogListener&) = delete;
    LogListener& operator=(const LogListener&) = delete;
    ~LogListener();

private:
    Handler _handler;
};

}  // namespace karvex
