#include "framework/platform/consent/player_consent.h"

#include <memory>
#include <utility>

#include "engine/sdk/player_consent.h"
#include "engine/sdk/sdk.h"

namespace karvex::platform {
namespace {

/// A number the vendor does not define reads as unknown.
PlayerConsentStatus StatusOf(int number) {
    return number >= 0 && number <= static_cast<int>(PlayerConsentStatus::NotGranted)
               ? static_cast<PlayerConsentStatus>(number)
               : PlayerConsentStatus::Unknown;
}

}  // namespace

// The vendor's consent library is reached through the engine's consent service, whose calls and callbacks are the
// library's own ("grantConsent", "shouldAskForConsent", "isInRegulatedRegion", "getCurrentConsentStatus" and the two
// answers): no binding or callback bridge of this layer stands between.
PlayerConsent::PlayerConsent() {
    sdk::PlayerConsent::Callbacks callbacks;
    callbacks.onShouldAskForConsentUpdated = [this](bool shouldAsk) {
        if (_shouldAskForConsentUpdated.HasSubscribers()) _shouldAskForConsentUpdated(shouldAsk);
    };
    callbacks.onConsentStatusUpdated = [](int) {};
    callbacks.onConsentResolved = [this](int status) {
        if (_consentResolved.HasSubscribers()) _consentResolved(StatusOf(status));
    };
    sdk::Get<sdk::PlayerConsent>().Init(std::move(callbacks));
}

// The vendor keeps calling back after this service is gone.
PlayerConsent::~PlayerConsent() {
    sdk::Get<sdk::PlayerConsent>().Init({});
}

void PlayerConsent::Initialize() {
    _isInitialized = true;
}

void PlayerConsent::GrantConsent() {
    sdk::Get<sdk::PlayerConsent>().GrantConsent();
}

bool PlayerConsent::ShouldAskForConsent() const {
    return sdk::Get<sdk::PlayerConsent>().ShouldAskForConsent();
}

bool PlayerConsent::IsInRegulatedRegion() const {
    return sdk::Get<sdk::PlayerConsent>().IsInRegulatedRegion();
}

PlayerConsentStatus PlayerConsent::GetConsentStatus() const {
    return StatusOf(sdk::Get<sdk::PlayerConsent>().GetCurrentConsentStatus());
}

}  // namespace karvex::platform
