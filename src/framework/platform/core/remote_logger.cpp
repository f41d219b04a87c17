#include "framework/platform/core/remote_logger.h"

#include "engine/scene/time.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/service_client.h"

namespace karvex::platform {
namespace {

JsonValue SnakeCase(const LogMessage& entry) {
    const auto textOrNull = [](const std::optional<std::string>& text) {
        return text ? JsonValue(*text) : JsonValue();
    };
    return JsonValue::Object({{"client_timestamp", entry.ClientTimestamp},
                              {"error_message", textOrNull(entry.ErrorMessage)},
                              {"stack_trace", textOrNull(entry.StackTrace)},
                              {"level", static_cast<int>(entry.Level)},
                              {"message", entry.Message},
                              {"function_name", entry.FunctionName},
                              {"filename", entry.Filename},
                              {"line_number", entry.LineNumber},
                              {"metadata", entry.MetadataJson()}});
}

}  // namespace

JsonValue LoggingServiceRequestBody::ToJson() const {
    const auto textOrNull = [](const std::optional<std::string>& text) {
        return text ? JsonValue(*text) : JsonValue();
    };
    JsonValue list = JsonValue::Array();
    for (const LogMessage& entry : Messages) list.Append(SnakeCase(entry));
    return JsonValue::Object({{"device_id", textOrNull(DeviceId)},
                              {"device_model", textOrNull(DeviceModel)},
                              {"os_version", textOrNull(OsVersion)},
                              {"locale", textOrNull(Locale)},
                              {"timezone", textOrNull(Timezone)},
                              {"is_smart", IsSmart},
                              {"sdk_version", textOrNull(SdkVersion)},
                              {"project_id", ProjectId},
                              {"project_name", ProjectName},
                              {"project_version", ProjectVersion},
                              {"session_id", SessionId},
                              {"messages", std::move(list)}});
}

RemoteLogger::RemoteLogger(std::unique_ptr<ILoggingServiceClient> client, IPlatformApplicationEvents& events,
                           std::shared_ptr<const IRemoteLoggerOptions> options, std::string sessionId,
                           const IPlatformIdentification& identification)
    : _client(std::move(client)),
      _events(events),
      _options(options),
      _sessionId(std::move(sessionId)),
      _identification(identification) {
    _background = events.SubscribeApplicationEnteredBackground([this] {
        Pause();
        Flush();
    });
    _foreground = events.SubscribeApplicationEnteredForeground([this] { Resume(); });
    _update = events.SubscribeOnApplicationUpdate([this] { Tick(); });
}

RemoteLogger::~RemoteLogger() {
    _events.UnsubscribeApplicationEnteredBackground(_background);
    _events.UnsubscribeApplicationEnteredForeground(_foreground);
    _events.UnsubscribeOnApplicationUpdate(_update);
}

void RemoteLogger::Log(LogMessage entry) {
    const std::lock_guard lock(_mutex);
    _buffer.push_back(std::move(entry));
}

void RemoteLogger::Pause() {
    _paused = true;
}

void RemoteLogger::Resume() {
    if (!_paused) return;
    _paused = false;
    _waitedSeconds = 0;
}

// The wait between uploads is counted here, on the frames, in unscaled time: the platform threading's own delays count
// scaled game time, which stands still while the game is paused, and the interval is one of the device's clock.
// Pausing stops the count and resuming starts a full interval again, as a cancelled and restarted wait would. The
// application events come from the engine's pause change on the main thread too, so the background flush runs there
// and the paused flag needs no lock; only the buffer, which any thread logs into, has one.
void RemoteLogger::Tick() {
    if (_paused) return;
    _waitedSeconds += Time::UnscaledDeltaTime();
    if (_waitedSeconds < _options->LogUploadIntervalInSeconds()) return;
    _waitedSeconds = 0;
    Flush();
}

LoggingServiceRequestBody RemoteLogger::BodyOf(std::vector<LogMessage> messages) const {
    return {.ProjectId = _identification.GameTokenId(),
            .ProjectName = _identification.BundleId(),
            .ProjectVersion = _identification.CurrentInstall().gameVersion,
            .SessionId = _sessionId,
            .Messages = std::move(messages)};
}

void RemoteLogger::Flush() {
    std::vector<LogMessage> batch;
    {
        const std::lock_guard lock(_mutex);
        batch.swap(_buffer);
    }
    if (batch.empty()) return;
    _client->SendFlushDispatcher(BodyOf(std::move(batch)).ToJson());
}

}  // namespace karvex::platform
