#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/platform/core/platform_logger.h"

namespace karvex::platform {

class IPlatformApplicationEvents;
class ILoggingServiceClient;

/// What one upload sends. The device's own fields are always sent empty.
struct LoggingServiceRequestBody {
    std::optional<std::string> DeviceId;
    std::optional<std::string> DeviceModel;
    std::optional<std::string> OsVersion;
    std::optional<std::string> Locale;
    std::optional<std::string> Timezone;
    bool IsSmart = false;
    std::optional<std::string> SdkVersion;
    std::string ProjectId;
    std::string ProjectName;
    std::string ProjectVersion;
    std::string SessionId;
    /// Oldest first.
    std::vector<LogMessage> Messages;

    /// Snake-case keys in the order above, nulls written; the metadata's keys as they are.
    JsonValue ToJson() const;
};

/// Buffers the logger's entries and uploads them in batches to the log collector, every interval while in the
/// foreground and at once on leaving it. A failed batch is not sent again.
class RemoteLogger final : public IRemoteLogger {
public:
    RemoteLogger(std::unique_ptr<ILoggingServiceClient> client, IPlatformApplicationEvents& events,
                 std::shared_ptr<const IRemoteLoggerOptions> options, std::string sessionId,
                 const IPlatformIdentification& identification);
    ~RemoteLogger() override;
    RemoteLogger(const RemoteLogger&) = delete;
    RemoteLogger& operator=(const RemoteLogger&) = delete;

    void Log(LogMessage entry) override;
    void Pause() override;
    void Resume() override;
    void Flush();

    /// The upload's body, oldest entry first.
    LoggingServiceRequestBody BodyOf(std::vector<LogMessage> messages) const;

private:
    void Tick();

    std::unique_ptr<ILoggingServiceClient> _client;
    IPlatformApplicationEvents& _events;
    std::shared_ptr<const IRemoteLoggerOptions> _options;
    std::string _sessionId;
    const IPlatformIdentification& _identification;
    std::mutex _mutex;
    std::vector<LogMessage> _buffer;
    bool _paused = false;
    double _waitedSeconds = 0;
    Subscription _background = Subscription::None;
    Subscription _foreground = Subscription::None;
    Subscription _update = Subscription::None;
};

}  // namespace karvex::platform
