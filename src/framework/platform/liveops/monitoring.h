#pragma once

#include <memory>
#include <set>
#include <source_location>
#include <string>
#include <string_view>

#include "framework/analytics/parameters.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/liveops/live_ops_options.h"

namespace karvex::platform {
class IAnalytics;
class IPlatformIdentification;
}  // namespace karvex::platform

namespace karvex::platform::liveops {

/// Where every analytics event of the live-ops service passes: only allowed ids go on, each with the version entry.
class IAnalyticsWrapper {
public:
    virtual ~IAnalyticsWrapper() = default;

    virtual IAnalytics& GetInstance() const = 0;
    /// No map stands for an empty one; a given map is changed in place.
    virtual void SendEvent(std::string_view eventId, analytics::TextParameters* parameters, bool oneTime) = 0;

    void SendEvent(std::string_view eventId) { SendEvent(eventId, nullptr, false); }
    void SendEvent(std::string_view eventId, analytics::TextParameters& parameters, bool oneTime = false) {
        SendEvent(eventId, &parameters, oneTime);
    }
    /// A map made for the call, which is changed where it stands like any other.
    void SendEvent(std::string_view eventId, analytics::TextParameters&& parameters, bool oneTime = false) {
        SendEvent(eventId, &parameters, oneTime);
    }
};

class AnalyticsWrapper : public IAnalyticsWrapper {
public:
    /// The parameter that every live-ops event carries. Its key is itself a version text, as the collectors expect.
    static constexpr std::string_view VersionKey = "1.0.0-alpha.12";
    static constexpr std::string_view VersionValue = "1.0.0-alpha.20";

    /// Event ids in the allow list are compared exactly, letter case included.
    AnalyticsWrapper(IAnalytics& analytics, std::set<std::string, std::less<>> allowList,
                     const IPlatformIdentification* identification);

    IAnalytics& GetInstance() const override { return _analytics; }
    using IAnalyticsWrapper::SendEvent;
    /// Safe on any thread, as it changes nothing but the caller's map.
    void SendEvent(std::string_view eventId, analytics::TextParameters* parameters, bool oneTime) override;

private:
    std::set<std::string, std::less<>> _allowList;
    IAnalytics& _analytics;
    /// Kept as given and never read.
    [[maybe_unused]] const IPlatformIdentification* _identification;
};

/// Marks every live-ops log line with "[LiveOps SDK] " and passes it to the platform's logger, if there is one.
class LiveOpsLogger : public IPlatformLogger {
public:
    explicit LiveOpsLogger(IPlatformLogger* logger) : _logger(logger) {}

    /// `Suppress` without a platform logger.
    PlatformLogLevel LogLevel() const override;
    /// The platform logger with the field becomes the one that this decorator passes to.
    IPlatformLogger& WithField(const std::string& key, JsonValue value) override;
    void Log(PlatformLogLevel level, const std::exception* exception, std::string_view message,
             std::source_location caller) override;

private:
    /// May be absent (live-ops built without a platform logger): then nothing is written.
    IPlatformLogger* _logger;
};

/// A module's own lines: its prefix, then the message, through the live-ops logger. "{0}" ... are filled from the
/// arguments that follow, only when the level lets the line through.
class ModuleLog {
public:
    ModuleLog(IPlatformLogger& logger, std::string_view prefix) : _logger(logger), _prefix(prefix) {}

    template <class... Args>
    void LogDebug(LogText message, const Args&... args) {
        const std::string text = Prefixed(message);
        if constexpr (sizeof...(Args) == 0) {
            _logger.LogDebug(text, message.caller);
        } else {
            _logger.LogDebug(LogText(text, message.caller), args...);
        }
    }
    template <class... Args>
    void LogInfo(LogText message, const Args&... args) {
        const std::string text = Prefixed(message);
        if constexpr (sizeof...(Args) == 0) {
            _logger.LogInfo(text, message.caller);
        } else {
            _logger.LogInfo(LogText(text, message.caller), args...);
        }
    }
    template <class... Args>
    void LogError(LogText message, const Args&... args) {
        const std::string text = Prefixed(message);
        if constexpr (sizeof...(Args) == 0) {
            _logger.LogError(text, message.caller);
        } else {
            _logger.LogError(LogText(text, message.caller), args...);
        }
    }
    IPlatformLogger& Logger() const { return _logger; }

private:
    std::string Prefixed(const LogText& message) const { return std::string(_prefix) + std::string(message.text); }

    IPlatformLogger& _logger;
    std::string_view _prefix;
};

/// Trace ids tie a request to its analytics events.
struct TraceId {
    /// A random GUID: 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by hyphens.
    static std::string New();
};

class IFeatureFlagsModule {
public:
    virtual ~IFeatureFlagsModule() = default;
};

/// Holds the configuration's feature flags for the modules. No module asks for them yet, so it offers nothing to read.
class FeatureFlagsModule : public IFeatureFlagsModule {
public:
    FeatureFlagsModule(IPlatformLogger& logger, std::optional<FeatureFlags> flags)
        : _flags(flags.value_or(FeatureFlags{})), _logger(logger) {}

private:
    [[maybe_unused]] FeatureFlags _flags;
    [[maybe_unused]] IPlatformLogger& _logger;
};

/// A part of the service that lets go of what it holds when the service ends.
class IDisposable {
public:
    virtual ~IDisposable() = default;

    virtual void Dispose() = 0;
};

/// What every live-ops module has: a name, a start, and a report that it has started.
class ILiveOpsModule {
public:
    virtual ~ILiveOpsModule() = default;

    virtual std::string ModuleName() const = 0;
    virtual void Initialize() = 0;
    /// Safe to subscribe and unsubscribe on any thread.
    Subscribers<const LiveOpsModuleInitializedEventArgs&>& OnInitialize() { return _onInitialize; }

protected:
    /// Raised only while someone listens.
    void ReportInitialized(ModuleStage stage) {
        if (_onInitialize.HasSubscribers()) _onInitialize.Raise({ModuleName(), stage});
    }

private:
    Subscribers<const LiveOpsModuleInitializedEventArgs&> _onInitialize;
};

}  // namespace karvex::platform::liveops
