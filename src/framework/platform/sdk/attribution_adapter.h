#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "engine/content/asset.h"
#include "framework/platform/platform_service.h"

namespace karvex::platform {

class IPlatformIdentification;

struct PreInstallTrackerData {
    std::string Manufacturer;
    std::string Tracker;

    void Describe(Fields& fields);
};

class IOrlentaPlatformOptions;

struct AdjustOptions {
    std::string Token;
    /// Absent when the host gives none, as the game does.
    std::optional<std::vector<PreInstallTrackerData>> PreInstallTrackers;
    std::shared_ptr<const IOrlentaPlatformOptions> Options;
};

/// Attribution options kept as content: a token for each store and the pre-install trackers.
class AdjustOptionsAsset : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The Android token and the trackers.
    AdjustOptions ToAdjustOptions() const {
        return {.Token = _androidToken, .PreInstallTrackers = _preInstallTrackers};
    }

private:
    std::string _iOSToken;
    std::string _androidToken;
    std::vector<PreInstallTrackerData> _preInstallTrackers;
};

/// The makers whose pre-installed copies report a tracker of their own; the name is matched against the options.
KARVEX_ENUM(AndroidManufacturer, Xiaomi);

/// The attribution service's own log levels.
KARVEX_ENUM(AdjustLogLevel, Verbose, Debug, Info, Warn, Error, Assert, Suppress);

/// An event ready to be tracked: its token and the parameters that go back with it.
struct AdjustEvent {
    std::string Token;
    std::vector<std::pair<std::string, std::string>> CallbackParameters;
};

/// Answers whether the running app came with the device.
class IAndroidPreInstallValidator {
public:
    virtual ~IAndroidPreInstallValidator() = default;

    virtual bool IsPreInstall() = 0;
};

/// Asks the maker's system whether this package came pre-installed. On every other device the maker's class is
/// missing, which is logged and answers no.
class XiaomiValidator final : public IAndroidPreInstallValidator {
public:
    /// Answers for a package id; throws where the maker's system class is missing.
    using SystemQuery = std::function<bool(const std::string& packageId)>;

    explicit XiaomiValidator(std::string packageId, SystemQuery isPreinstalledPackage = {});

    bool IsPreInstall() override;

private:
    std::string _packageId;
    SystemQuery _isPreinstalledPackage;
};

/// What the game asks of the attribution service once it runs.
class IAdjust {
public:
    virtual ~IAdjust() = default;

    virtual AdjustLogLevel AdjustOwnLogLevel() const = 0;
    virtual void LogEvent(const AdjustEvent& event) = 0;
    /// An event with that token and nothing else.
    virtual void LogEvent(const std::string& eventToken) = 0;
    /// Tells the service that the app is opening this link.
    virtual void AppWillOpen(const std::string& url) = 0;
};

/// The platform's adapter to the attribution service: it starts it for this install and forwards events and links.
class Adjust final : public IAdjust {
public:
    AdjustLogLevel AdjustOwnLogLevel() const override { return _ownLogLevel; }
    bool IsInitialized() const { return _isInitialized; }
    PlatformLogLevel LogLevel() const { return _logLevel; }
    void SetLogLevel(PlatformLogLevel level) { _logLevel = level; }
    /// Itself once initialized, else absent.
    IAdjust* Instance() { return _isInitialized ? this : nullptr; }

    /// Starts the service for production, silent, with the install's device id. Whether this copy came
    /// pre-installed is asked of `XiaomiValidator`; a validator given here answers in its place, since no device this
    /// build runs on has the maker's system class that would say yes.
    void Initialize(const AdjustOptions& options, const IPlatformIdentification& identification,
                    IAndroidPreInstallValidator* validator = nullptr);

    void LogEvent(const AdjustEvent& event) override;
    void LogEvent(const std::string& eventToken) override;
    void AppWillOpen(const std::string& url) override;

private:
    AdjustLogLevel _ownLogLevel = AdjustLogLevel::Suppress;
    bool _isInitialized = false;
    // Only kept for whoever asks; until one is set it lets nothing through, like the service's own level.
    PlatformLogLevel _logLevel = PlatformLogLevel::Suppress;
};

}  // namespace karvex::platform
