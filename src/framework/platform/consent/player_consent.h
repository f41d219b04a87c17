#pragma once

#include <functional>
#include <memory>

#include "base/enum.h"
#include "base/signal.h"
#include "framework/platform/platform_service.h"

namespace karvex::platform {

KARVEX_ENUM(PlayerConsentStatus, Unknown, NotApplicable, Granted, NotGranted);

/// Whether the player must be asked to consent to data collection, and the answer, as the vendor decides them.
class IPlayerConsent {
public:
    virtual ~IPlayerConsent() = default;

    virtual Signal<PlayerConsentStatus>& ConsentResolved() = 0;
    virtual Signal<bool>& ShouldAskForConsentUpdated() = 0;
    virtual void GrantConsent() = 0;
    virtual bool ShouldAskForConsent() const = 0;
    virtual bool IsInRegulatedRegion() const = 0;
    virtual PlayerConsentStatus GetConsentStatus() const = 0;
};

/// The vendor's consent library as the service reaches it: its calls, and its two answers raised as events.
class IPlayerConsentNativeBinding {
public:
    virtual ~IPlayerConsentNativeBinding() = default;

    virtual Signal<PlayerConsentStatus>& OnConsentResolvedBindingAction() = 0;
    virtual Signal<bool>& OnShouldAskForConsentUpdatedBindingAction() = 0;
    virtual void GrantConsent() = 0;
    virtual PlayerConsentStatus GetCurrentConsentStatus() const = 0;
    virtual bool IsInRegulatedRegion() const = 0;
    virtual bool ShouldAskForConsent() const = 0;
    /// Raise the matching event, when it has subscribers.
    virtual void OnConsentResolved(PlayerConsentStatus status) = 0;
    virtual void OnShouldAskForConsentUpdated(bool shouldAsk) = 0;
};

/// What the vendor's library calls back on: one handler for each of its three answers.
class PlayerConsentAndroidCallbackBridge {
public:
    PlayerConsentAndroidCallbackBridge(std::function<void(bool)> shouldAskUpdated,
                                       std::function<void(PlayerConsentStatus)> statusUpdated,
                                       std::function<void(PlayerConsentStatus)> resolved);

    void OnShouldAskForConsentUpdated(bool shouldAsk) const { _shouldAskUpdated(shouldAsk); }
    /// The vendor's numbers; one that it does not define reads as unknown.
    void OnConsentStatusUpdated(int status) const;
    void OnConsentResolved(int status) const;

private:
    std::function<void(bool)> _shouldAskUpdated;
    std::function<void(PlayerConsentStatus)> _statusUpdated;
    std::function<void(PlayerConsentStatus)> _resolved;
};

/// Binds the vendor's consent class, reached through the engine's consent service, and hands it the callback bridge
/// when it is made. A status update is heard and dropped: only a resolved status is raised. The class is looked up at
/// each call rather than held, as the engine may replace its services while the binding lives.
class PlayerConsentAndroidBinding final : public IPlayerConsentNativeBinding {
public:
    PlayerConsentAndroidBinding();
    ~PlayerConsentAndroidBinding() override;
    PlayerConsentAndroidBinding(const PlayerConsentAndroidBinding&) = delete;
    PlayerConsentAndroidBinding& operator=(const PlayerConsentAndroidBinding&) = delete;

    Signal<PlayerConsentStatus>& OnConsentResolvedBindingAction() override { return _onConsentResolved; }
    Signal<bool>& OnShouldAskForConsentUpdatedBindingAction() override { return _onShouldAskForConsentUpdated; }
    void GrantConsent() override;
    PlayerConsentStatus GetCurrentConsentStatus() const override;
    bool IsInRegulatedRegion() const override;
    bool ShouldAskForConsent() const override;
    void OnConsentResolved(PlayerConsentStatus status) override;
    void OnShouldAskForConsentUpdated(bool shouldAsk) override;

private:
    PlayerConsentAndroidCallbackBridge _bridge;
    Signal<PlayerConsentStatus> _onConsentResolved;
    Signal<bool> _onShouldAskForConsentUpdated;
};

/// Raises the vendor's answers as events, on the thread they come from.
class PlayerConsent : public IPlayerConsent {
public:
    PlayerConsent();
    ~PlayerConsent() override;
    PlayerConsent(const PlayerConsent&) = delete;
    PlayerConsent& operator=(const PlayerConsent&) = delete;

    /// Itself once initialized, else absent.
    IPlayerConsent* Instance() { return _isInitialized ? this : nullptr; }

    PlatformLogLevel LogLevel() const { return _logLevel; }
    void SetLogLevel(PlatformLogLevel level) { _logLevel = level; }
    bool IsInitialized() const { return _isInitialized; }
    void Initialize();

    Signal<PlayerConsentStatus>& ConsentResolved() override { return _consentResolved; }
    Signal<bool>& ShouldAskForConsentUpdated() override { return _shouldAskForConsentUpdated; }
    void GrantConsent() override;
    bool ShouldAskForConsent() const override;
    bool IsInRegulatedRegion() const override;
    PlayerConsentStatus GetConsentStatus() const override;

private:
    // Only kept for whoever asks; until one is set it lets nothing through.
    PlatformLogLevel _logLevel = PlatformLogLevel::Suppress;
    bool _isInitialized = false;
    Signal<PlayerConsentStatus> _consentResolved;
    Signal<bool> _shouldAskForConsentUpdated;
    // Declared after the events rather than before them, so that it is destroyed first: its end stops the vendor's
    // calls, which come on the vendor's own thread, before the events that they raise are gone.
    std::unique_ptr<IPlayerConsentNativeBinding> _binding;
};

}  // namespace karvex::platform
