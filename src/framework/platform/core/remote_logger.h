#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/platform/core/platform_logger.h"

namespace karvex::platform {

class PlatformApplicationEvents;
class PlatformNetworking;

/// Buffers the logger's entries and uploads them in batches to the log collector, every interval while in the
/// foreground and at once on leaving it. A failed batch is not sent again.
class RemoteLogger final : public IRemoteLogger {
public:
    RemoteLogger(PlatformNetworking& networking, PlatformApplicationEvents& events, RemoteLoggerOptions options,
                 std::string sessionId, const PlatformIdentification& identification);
    ~RemoteLogger() override;
    RemoteLogger(const RemoteLogger&) = delete;
    RemoteLogger& operator=(const RemoteLogger&) = delete;

    void Log(LogMessage entry) override;
    void Pause() override;
    void Resume() override;
    void Flush();

    /// The upload's body; characters outside ASCII become "?".
    std::string BodyOf(const std::vector<LogMessage>& messages) const;
    static std::string CollectorUrl();

private:
    void Tick();

    PlatformNetworking& _networking;
    PlatformApplicationEvents& _events;
    RemoteLoggerOptions _options;
    std::string _sessionId;
    const PlatformIdentification& _identification;
    std::mutex _mutex;
    std::vector<LogMessage> _buffer;
    bool _paused = false;
    double _waitedSeconds = 0;
    Subscription _background = Subscription::None;
    Subscription _foreground = Subscription::None;
    Subscription _update = Subscription::None;
};

}  // namespace karvex::platform
