#include "base/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/type_name.h"

namespace karvex {

namespace {

struct LogState {
    std::recursive_mutex mutex;
    std::vector<const LogListener::Handler*> listeners;
    LogLevel consoleLevel = LogLevel::Info;
    bool isNotifying = false;
};

// Never destroyed: destructors of other statics may still log.
LogState& State() {
    static auto* state = new LogState();
    return *state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug: ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Exception: return "exception: ";
    }
    return "";
}

void Print(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (level >= state.consoleLevel) Print(level, message);

    // What a listener logs is only printed, or it would hear itself for ever.
    if (std::exchange(state.isNotifying, true)) return;
    for (const LogListener::Handler* listener : std::vector(state.listeners)) {
        if (std::ranges::find(state.listeners, listener) == state.listeners.end()) continue;
        Catching([&] { (*listener)(level, message); }, "Log listener");
    }
    state.isNotifying = false;
}

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args arguments) {
    Write(level, fmt::vformat(format, arguments));
}

void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}

void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}

void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Exception(const std::exception& exception, std::string_view context) {
    Write(LogLevel::Exception, fmt::format("{}{}{}: {}", context, context.empty() ? "" : ": ",
                                           TypeName(typeid(exception)), exception.what()));
}

bool Log::Catching(FunctionRef<void()> action, std::string_view context) {
    try {
        action();
        return true;
    } catch (const std::exception& exception) {
        Exception(exception, context);
        return false;
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    const std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

LogListener::LogListener(Handler handler) : _handler(std::move(handler)) {
    const std::lock_guard lock(State().mutex);
    State().listeners.push_back(&_handler);
}

LogListener::~LogListener() {
    const std::lock_guard lock(State().mutex);
    std::erase(State().listeners, &_handler);
}

}  // namespace karvex
