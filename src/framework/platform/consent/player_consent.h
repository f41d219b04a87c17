#pragma once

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

/// Binds the vendor's consent service and raises its answers as events, on the thread they come from.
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
};

}  // namespace karvex::platform
