#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/enum.h"
#include "framework/platform/platform_service.h"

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
struct OrlentaPlatformOptions {
    OrlentaPlatformOptions(std::string gameTokenId, std::optional<PlatformEnvironment> environment = {},
                           PlatformEnvironmentEvaluator evaluator = {});

    std::string GameTokenId;
    PlatformEnvironment Environment;
};

struct RemoteLoggerOptions {
    bool IsEnabled = false;
    int LogUploadIntervalInSeconds = 5;
};

struct PlatformLoggerOptions {
    PlatformLogLevel LogLevel = PlatformLogLevel::Info;
    RemoteLoggerOptions RemoteLogger;

    static PlatformLoggerOptions DefaultOptions(PlatformEnvironment environment);
};

/// All zero by default: no time-out of the client's own and no retry.
struct PlatformNetworkingOptions {
    int RequestTimeoutInSeconds = 0;
    int ExponentialBackoffRetryIntervalInSeconds = 0;
    int ExponentialBackoffMaxAttempts = 0;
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
class TelemetryOptions {
public:
    int FlushInterval() const { return _flushInterval; }
    void SetFlushInterval(int milliseconds) { _flushInterval = milliseconds; }
    double SamplingRate() const { return _samplingRate; }
    /// A rate outside 0 to 1 is stored as 0.
    void SetSamplingRate(double rate) { _samplingRate = rate >= 0 && rate <= 1 ? rate : 0; }

private:
    int _flushInterval = 10000;
    double _samplingRate = 0;
};

KARVEX_ENUM(OperationResult, Success, Error);

/// The outcome of a platform operation that does not throw across a service boundary.
class Result {
public:
    static Result Success() { return Result(); }
    static Result Error(std::exception_ptr error) { return Result(std::move(error)); }

    bool IsSuccessful() const { return _state == OperationResult::Success; }
    const std::exception_ptr& Exception() const { return _error; }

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

protected:
    Result() = default;
    explicit Result(std::exception_ptr error) : _error(std::move(error)), _state(OperationResult::Error) {}

private:
    std::exception_ptr _error;
    OperationResult _state = OperationResult::Success;
};

/// A result that carries a value when it succeeded.
template <class T>
class ValueResult : public Result {
public:
    static ValueResult Success(T value) { return ValueResult(std::move(value)); }
    static ValueResult Error(std::exception_ptr error) { return ValueResult(std::move(error)); }

    const std::optional<T>& Value() const { return _value; }

private:
    explicit ValueResult(T value) : _value(std::move(value)) {}
    explicit ValueResult(std::exception_ptr error) : Result(std::move(error)) {}

    std::optional<T> _value;
};

}  // namespace karvex::platform
