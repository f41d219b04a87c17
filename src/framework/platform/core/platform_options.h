#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/format.h"
#include "framework/platform/platform_service.h"
#include "framework/remoteconfig/ab_test.h"

namespace karvex {
class Fields;
}

namespace karvex::platform {

KARVEX_ENUM(PlatformEnvironment, Sandbox, Internal, Development, Staging, Alpha, Production);

/// The name that tenant ids and configuration filters carry: "development", "staging", "alpha", "production" or
/// "unknown".
std::string ToLowercaseString(PlatformEnvironment environment);
PlatformLogLevel DefaultLogLevel(PlatformEnvironment environment);
bool IsDefined(PlatformEnvironment environment);

/// Picks an environment from flags when the game gives none.
struct PlatformEnvironmentEvaluator {
    bool IsDevelopment = false;
    bool IsStaging = false;
    bool IsAlpha = false;
    bool IsProduction = false;

    PlatformEnvironment DetermineEnvironment() const;
};

/// Who the game is on the platform, and where.
class IOrlentaPlatformOptions {
public:
    virtual ~IOrlentaPlatformOptions() = default;

    virtual const std::string& GameTokenId() const = 0;
    virtual PlatformEnvironment Environment() const = 0;
};

/// An absent environment is chosen by the evaluator, a fresh one unless another is given.
class OrlentaPlatformOptions final : public IOrlentaPlatformOptions {
public:
    OrlentaPlatformOptions(std::string gameTokenId, std::optional<PlatformEnvironment> environment = {},
                           PlatformEnvironmentEvaluator evaluator = {});

    const std::string& GameTokenId() const override { return _gameTokenId; }
    PlatformEnvironment Environment() const override { return _environment; }

private:
    std::string _gameTokenId;
    PlatformEnvironment _environment;
};

/// Whether log entries are uploaded, and how often.
class IRemoteLoggerOptions {
public:
    virtual ~IRemoteLoggerOptions() = default;

    virtual bool IsEnabled() const = 0;
    virtual int LogUploadIntervalInSeconds() const = 0;
};

class RemoteLoggerOptions final : public IRemoteLoggerOptions {
public:
    RemoteLoggerOptions(bool isEnabled, int logUploadIntervalInSeconds)
        : _isEnabled(isEnabled), _logUploadIntervalInSeconds(logUploadIntervalInSeconds) {}

    bool IsEnabled() const override { return _isEnabled; }
    int LogUploadIntervalInSeconds() const override { return _logUploadIntervalInSeconds; }

private:
    bool _isEnabled;
    int _logUploadIntervalInSeconds;
};

/// The platform logger's level, and whether and how often it uploads. Remote logging is off, at 5 s, unless other
/// remote-logger options are given.
struct PlatformLoggerOptions {
    explicit PlatformLoggerOptions(PlatformLogLevel logLevel,
                                   std::shared_ptr<const IRemoteLoggerOptions> remoteLoggerOptions = {});
    /// The environment's default level.
    explicit PlatformLoggerOptions(PlatformEnvironment environment);

    static PlatformLoggerOptions DefaultOptions(PlatformEnvironment environment);

    PlatformLogLevel LogLevel;
    std::shared_ptr<const IRemoteLoggerOptions> RemoteLoggerOptions;
};

struct PlatformNetworkingOptions {
    int RequestTimeoutInSeconds = 0;
    int ExponentialBackoffRetryIntervalInSeconds = 0;
    int ExponentialBackoffMaxAttempts = 0;

    /// All zero: no time-out of the client's own and no retry.
    static constexpr PlatformNetworkingOptions Default() { return {}; }
};

KARVEX_ENUM(ThreadType, Main, Background);

struct DispatchOptions {
    platform::ThreadType ThreadType = ThreadType::Main;
    bool ShouldUseNativeThread = false;
};

struct PlatformIdentificationOptions {
    std::string PlatformIdentificationFileName;
    std::string StoragePath;
};

/// How often telemetry is flushed and which share of it is kept.
/// How often the telemetry flushes, in milliseconds, and which share of devices sends it.
class ITelemetryOptions {
public:
    virtual ~ITelemetryOptions() = default;

    virtual int FlushInterval() const = 0;
    virtual void SetFlushInterval(int milliseconds) = 0;
    virtual double SamplingRate() const = 0;
    virtual void SetSamplingRate(double rate) = 0;
};

class TelemetryOptions final : public ITelemetryOptions {
public:
    int FlushInterval() const override { return _flushInterval; }
    void SetFlushInterval(int milliseconds) override { _flushInterval = milliseconds; }
    double SamplingRate() const override { return _samplingRate; }
    /// A rate outside 0 to 1 is stored as 0.
    void SetSamplingRate(double rate) override { _samplingRate = rate >= 0 && rate <= 1 ? rate : 0; }

private:
    int _flushInterval = 10000;
    double _samplingRate = 0;
};

class Result;

/// How the host hears that the configuration manager's first fetch has ended.
struct ConfigurationOptions {
    std::function<void(const Result&)> Initialized;
};

/// The experiments-manager's tracking of segmented experiments, as the remote configuration serves it.
struct SegXPTracking {
    std::string trackingKey;
    std::string trackingValue;

    void Describe(Fields& fields);
};

/// One of the player's A/B tests, as the client module keeps it, and whether the experiments manager tracks it.
struct ABTestTest : remoteconfig::Test {
    bool isSegxpExperiment = false;

    std::string FormattedGroup() const { return FormatedGroup(); }
    void Describe(Fields& fields);
};

struct ABTestConfig {
    std::optional<std::vector<ABTestTest>> tests;
    std::optional<platform::SegXPTracking> SegXPTracking;

    void Describe(Fields& fields);
};

class IConfig;
class ITestSerializer;
class IABTestAnalyticsLogger;

/// Sends a body to a base address and path; the answer is not awaited.
using SegXpTrackingPost = std::function<void(const std::string& url, const std::string& path, std::string body)>;

/// The parts of the platform's A/B-test service; each one left out is the default part.
struct ABTestOptions {
    std::shared_ptr<IConfig> customConfig;
    std::shared_ptr<ITestSerializer> customTestSerializer;
    std::shared_ptr<IABTestAnalyticsLogger> customLogger;
    SegXpTrackingPost customSegXpTrackingCallback;
};

KARVEX_ENUM(NotificationImportance, None = 0, Low = 2, Default = 3, High = 4);
KARVEX_ENUM(LockScreenVisibility, Secret = -1, Private = 0, Public = 1);

/// A channel that local notifications are posted on.
struct NotificationChannel {
    NotificationChannel(std::string id, std::string name, std::string description,
                        platform::NotificationImportance importance);

    std::string Id;
    std::string Name;
    std::string Description;
    platform::NotificationImportance NotificationImportance;
    bool CanBypassDnd = false;
    bool CanShowBadge = true;
    bool EnableLights = false;
    bool EnableVibration = true;
    std::vector<std::int64_t> VibrationPattern;
    platform::LockScreenVisibility LockScreenVisibility = LockScreenVisibility::Public;

    bool Enabled() const { return NotificationImportance != NotificationImportance::None; }
};

struct NotificationCenterOptions {
    NotificationCenterOptions() = default;
    explicit NotificationCenterOptions(std::vector<NotificationChannel> channels) : ChannelData(std::move(channels)) {}
    /// The push id is not used.
    NotificationCenterOptions(std::vector<NotificationChannel> channels, const std::string& /*pushId*/)
        : ChannelData(std::move(channels)) {}

    std::vector<NotificationChannel> ChannelData;
};

KARVEX_ENUM(OperationResult, Success, Error);

/// The outcome of a platform operation that does not throw across a service boundary.
class Result {
public:
    static Result Success() { return Result(); }
    static Result Error(std::exception_ptr error) { return Result(std::move(error)); }

    bool IsSuccessful() const { return _state == OperationResult::Success; }
    const std::exception_ptr& Exception() const { return _error; }

    /// The state holds only its two values, so the out-of-range branch that would hand an error to `onFailure` cannot
    /// arise here.
    void Match(const std::function<void()>& onSuccess,
               const std::function<void(const std::exception_ptr&)>& onFailure) const {
        if (IsSuccessful()) {
            onSuccess();
        } else {
            onFailure(_error);
        }
    }
    void IfSuccess(const std::function<void()>& onSuccess) const {
        if (IsSuccessful()) onSuccess();
    }
    void IfError(const std::function<void(const std::exception_ptr&)>& onError) const {
        if (!IsSuccessful()) onError(_error);
    }
    /// The exception's text on error, else "Result".
    std::string ToString() const;

protected:
    Result() = default;
    explicit Result(std::exception_ptr error) : _error(std::move(error)), _state(OperationResult::Error) {}

private:
    std::exception_ptr _error;
    OperationResult _state = OperationResult::Success;
};

/// A result that carries a value when it succeeded. It is named apart from `Result` because a class and a class
/// template cannot share a name here; results are made through `Success` and `Error` rather than constructors.
template <class T>
class ValueResult : public Result {
public:
    static ValueResult Success(T value) { return ValueResult(std::move(value)); }
    static ValueResult Error(std::exception_ptr error) { return ValueResult(std::move(error)); }

    const std::optional<T>& Value() const { return _value; }
    /// As `Result::Match`, with the value handed to `onSuccess`.
    void Match(const std::function<void(const T&)>& onSuccess,
               const std::function<void(const std::exception_ptr&)>& onFailure) const {
        if (IsSuccessful()) {
            onSuccess(*_value);
        } else {
            onFailure(Exception());
        }
    }
    void IfSuccess(const std::function<void(const T&)>& onSuccess) const {
        if (IsSuccessful()) onSuccess(*_value);
    }
    /// The exception's text on error, else the value's text.
    std::string ToString() const {
        if (!IsSuccessful() || !_value) return Result::ToString();
        if constexpr (requires(const T& value) { value.ToString(); }) {
            return _value->ToString();
        } else if constexpr (std::is_constructible_v<FormatArgument, const T&>) {
            return ToText(FormatArgument(*_value));
        } else {
            return Result::ToString();
        }
    }

private:
    explicit ValueResult(T value) : _value(std::move(value)) {}
    explicit ValueResult(std::exception_ptr error) : Result(std::move(error)) {}

    std::optional<T> _value;
};

}  // namespace karvex::platform
