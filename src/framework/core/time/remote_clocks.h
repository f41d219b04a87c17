#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"

namespace karvex {
class DatagramExchange;
class Fields;
struct DatagramResult;
struct HttpResponse;
}  // namespace karvex

namespace karvex::core {

/// The "time" settings: the NTP hosts in the order they are taken, their port, and the HTTP time endpoint. A clock
/// whose setting is empty never becomes ready. Both trusted clocks read this one setting, so the host list (the core
/// clock's `srvs`, the platform clock's `NistServers`), the port (`m_port`) and the endpoint (`serverUrl`) are its
/// fields rather than statics and constants of each clock class.
struct TimeSettings {
    void Describe(Fields& fields);

    std::vector<std::string> ntpHosts;
    int ntpPort = 123;
    /// Answers the Unix time in whole seconds, as text.
    std::string timeUrl;
};

/// How one synchronisation of a clock ended; the core clock reports through it as well as the platform one. A failure
/// is told by its message alone: errors here are values, not exceptions to carry along, so there is no exception to
/// hand over and no text form that would print one.
struct SafeDateTimeClockSyncData {
    bool Success = false;
    std::string Message;
};

/// A source of the time as the core clock sees it.
class IRemoteClock {
public:
    virtual ~IRemoteClock() = default;

    /// Raised when a time has arrived; handlers are subscribed to it and unsubscribed from it.
    virtual Signal<>& Ready() = 0;
    virtual bool IsReady() const = 0;
    virtual DateTime ServerTime() const = 0;
};

/// A source of the time as the platform layer's clock sees it.
class ISafeDateTimeClock {
public:
    virtual ~ISafeDateTimeClock() = default;

    virtual bool IsReady() const = 0;
    virtual void Sync() = 0;
    virtual DateTime GetServerTime() const = 0;
};

/// A source of the true time that makes one exchange for each Sync, and never retries. Each such source serves both
/// trusted clocks, so it is a source of both kinds; the platform clock's host index `_lastServer` is NtpClock's
/// `m_lastSrv`. All of it is on the main thread: the engine's datagram and HTTP exchanges call back there, so the
/// server time is never read half written.
class RemoteClock : public Tracked, public IRemoteClock, public ISafeDateTimeClock {
public:
    Signal<> OnReady;
    Signal<const SafeDateTimeClockSyncData&> OnFinishSync;

    /// The prefix starts the message of each failure.
    explicit RemoteClock(std::string errorPrefix) : _errorPrefix(std::move(errorPrefix)) {}

    Signal<>& Ready() override { return OnReady; }
    void Sync() override;
    /// Whether a time has arrived since the last Sync.
    bool IsReady() const override { return _isReady; }
    /// Labelled UTC, which both sources' times are; the clocks only ever subtract the device's UTC time from it.
    DateTime ServerTime() const override { return _serverTime; }
    DateTime GetServerTime() const override { return ServerTime(); }

protected:
    virtual void Ask(const TimeSettings& settings) = 0;
    void Succeed(DateTime serverTime);
    void Fail(std::string_view error);

private:
    std::string _errorPrefix;
    DateTime _serverTime;
    bool _isReady = false;
};

/// A minimal SNTP client that takes its hosts in turn. The network's delay is not corrected.
class NtpClock : public RemoteClock {
public:
    using RemoteClock::RemoteClock;

    /// The answer's transmit time; empty for one that is short, has stratum 0 or has no such time. Such an answer (a
    /// truncated packet, or a server's refusal, which carries no time) would otherwise set the trusted clock to 1900
    /// or to noise, so it counts as a failed exchange.
    static std::optional<DateTime> ReadAnswer(std::string_view answer);

private:
    void Ask(const TimeSettings& settings) override;
    /// Moves on to the next host and answers its name: the engine's datagram exchange resolves the name itself and
    /// reports a failed lookup as its outcome.
    const std::string& AcquireServer(const TimeSettings& settings);
    void OnResult(const DatagramResult& result);

    std::size_t m_lastSrv = 0;
    std::deque<std::shared_ptr<DatagramExchange>> _exchanges;
};

/// Asks the time endpoint. The core clock's HTTPClock is this class under the platform layer's casing. Its failure
/// warning is not a DownloadFailed member: the core clock logs each failed OnFinishSync report, which carries the
/// same text. Sync is a plain call rather than a routine for the clock service to run: the engine's HTTP exchange
/// calls back on the main thread when the answer comes.
class HttpClock : public RemoteClock {
public:
    using RemoteClock::RemoteClock;

private:
    void Ask(const TimeSettings& settings) override;
    void OnResponse(const HttpResponse& response);
};

}  // namespace karvex::core
