#include "framework/platform/core/platform_logger.h"

#include <mutex>

#include "base/date_time.h"
#include "base/guid.h"
#include "base/log.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/core/remote_logger.h"
#include "framework/platform/identification/platform_identification.h"

namespace karvex::platform {

JsonValue LogMessage::ToJson() const {
    const auto textOrNull = [](const std::optional<std::string>& text) {
        return text ? JsonValue(*text) : JsonValue();
    };
    return JsonValue::Object({{"ClientTimestamp", ClientTimestamp},
                              {"ErrorMessage", textOrNull(ErrorMessage)},
                              {"StackTrace", textOrNull(StackTrace)},
                              {"Level", static_cast<int>(Level)},
                              {"Message", Message},
                              {"FunctionName", FunctionName},
                              {"Filename", Filename},
                              {"LineNumber", LineNumber},
                              {"Metadata", Metadata}});
}

std::string ProcessSessionId() {
    static std::once_flag once;
    static std::string id;
    std::call_once(once, [] { id = Guid::New().ToString(); });
    return id;
}

PlatformLogger::PlatformLogger(PlatformLogLevel level, const PlatformIdentification* identification,
                               PlatformThreading* threading, std::string sessionId)
    : _level(level), _identification(identification), _threading(threading), _sessionId(std::move(sessionId)) {}

IPlatformLogger& PlatformLogger::WithField(const std::string& key, JsonValue value) {
    _fields.Set(key, std::move(value));
    return *this;
}

LogMessage PlatformLogger::Entry(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                                 std::source_location caller) const {
    LogMessage entry;
    entry.ClientTimestamp = core::DeviceUtcNow().ToIsoString();
    if (exception) {
        entry.ErrorMessage = exception->what();
        entry.StackTrace = "";
    }
    entry.Level = level;
    entry.Message = std::string(message);
    entry.FunctionName = caller.function_name();
    entry.Filename = caller.file_name();
    entry.LineNumber = static_cast<int>(caller.line());
    entry.Metadata = _fields;
    return entry;
}

std::string PlatformLogger::Format(const LogMessage& entry) const {
    JsonValue line = JsonValue::Object();
    if (_identification) {
        line.Set("ID", _identification->GameTokenId())
            .Set("SessionID", _sessionId)
            .Set("PlayerID", _identification->Player().PublicPlayerId())
            .Set("ProjectName", _identification->BundleId())
            .Set("ProjectVersion", _identification->CurrentInstall().gameVersion);
    } else {
        line.Set("ID", JsonValue()).Set("SessionID", _sessionId);
    }
    for (const auto& [name, value] : entry.ToJson().Members()) line.Set(name, value);
    return line.Dump();
}

void PlatformLogger::Log(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                         std::source_location caller) {
    if (static_cast<int>(_level) < static_cast<int>(level)) return;
    if (_remote) _remote->Log(Entry(level, exception, message, caller));
    auto print = [this, entry = Entry(level, exception, message, caller)] {
        const std::string text = Format(entry);
        switch (entry.Level) {
            case PlatformLogLevel::Fatal:
            case PlatformLogLevel::Error: Log::Error(text); break;
            case PlatformLogLevel::Warn: Log::Warning(text); break;
            case PlatformLogLevel::Suppress: break;
            default: Log::Info(text); break;
        }
    };
    if (_threading) {
        _threading->Dispatch(std::function<void()>(std::move(print)));
    } else {
        print();
    }
}

}  // namespace karvex::platform
