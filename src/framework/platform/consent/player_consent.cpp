/*
 * Brings the vendor's consent answers to the platform's events and passes the platform's questions
 * to the vendor. An answer travels from the vendor's callback through the bridge, which turns its
 * number into a status, to the binding's signal and then to that of `PlayerConsent`. Questions go
 * straight down through the binding. The callbacks hold a pointer to the binding, so they are
 * registered when it is made and replaced when it ends.
 */
#include "framework/platform/consent/player_consent.h"

#include <utility>

#include "engine/sdk/player_consent.h"
#include "engine/sdk/sdk.h"

namespace karvex::platform {
namespace {

/// A number the vendor does not define reads as unknown, rather than as a status that no member names.
PlayerConsentStatus StatusOf(int number) {
    // The vendor's numbers are matched by the order of the enum: 2 is `Granted`, while -1 and 4
    // read as `Unknown`. Reordering the members would change the meaning, and a status added after
    // `NotGranted` needs this upper bound moved.
    return number >= 0 && number <= static_cast<int>(PlayerConsentStatus::NotGranted)
               ? static_cast<PlayerConsentStatus>(number)
               : PlayerConsentStatus::Unknown;
}

sdk::PlayerConsent& Native() {
    return sdk::Get<sdk::PlayerConsent>();
}

}  // namespace

// All three handlers must be callable, as the bridge calls them without a check; an empty
// `std::function` would throw. This is why the binding passes a handler that does nothing for
// status updates.
PlayerConsentAndroidCallbackBridge::PlayerConsentAndroidCallbackBridge(
    std::function<void(bool)> shouldAskUpdated, std::function<void(PlayerConsentStatus)> statusUpdated,
    std::function<void(PlayerConsentStatus)> resolved)
    : _shouldAskUpdated(std::move(shouldAskUpdated)),
      _statusUpdated(std::move(statusUpdated)),
      _resolved(std::move(resolved)) {}

void PlayerConsentAndroidCallbackBridge::OnConsentStatusUpdated(int status) const {
    _statusUpdated(StatusOf(status));
}

void PlayerConsentAndroidCallbackBridge::OnConsentResolved(int status) const {
    _resolved(StatusOf(status));
}

// The vendor's class is the engine's consent service, whose calls are the class's own ("Init", "grantConsent",
// "shouldAskForConsent", "isInRegulatedRegion", "getCurrentConsentStatus"); its "Init" takes the bridge's three
// handlers, and the device's activity is the engine's to know.
PlayerConsentAndroidBinding::PlayerConsentAndroidBinding()
    : _bridge([this](bool shouldAsk) { OnShouldAskForConsentUpdated(shouldAsk); }, [](PlayerConsentStatus) {},
              [this](PlayerConsentStatus status) { OnConsentResolved(status); }) {
    // These take the vendor's plain numbers and leave the conversion to the bridge. `_bridge` and
    // both signals are already constructed here, so even a callback made during `Init` finds them
    // ready.
    sdk::PlayerConsent::Callbacks callbacks;
    callbacks.onShouldAskForConsentUpdated = [this](bool shouldAsk) {
        _bridge.OnShouldAskForConsentUpdated(shouldAsk);
    };
    callbacks.onConsentStatusUpdated = [this](int status) { _bridge.OnConsentStatusUpdated(status); };
    callbacks.onConsentResolved = [this](int status) { _bridge.OnConsentResolved(status); };
    Native().Init(std::move(callbacks));
}

// The vendor keeps calling back after the binding is gone.
PlayerConsentAndroidBinding::~PlayerConsentAndroidBinding() {
    // Empty callbacks take the place of those that captured `this`, which would otherwise be
    // called on a destroyed object.
    Native().Init({});
}

void PlayerConsentAndroidBinding::GrantConsent() {
    Native().GrantConsent();
}

PlayerConsentStatus PlayerConsentAndroidBinding::GetCurrentConsentStatus() const {
    // Converted as the callbacks' numbers are, so asking and listening agree on a status.
    return StatusOf(Native().GetCurrentConsentStatus());
}

bool PlayerConsentAndroidBinding::IsInRegulatedRegion() const {
    return Native().IsInRegulatedRegion();
}

bool PlayerConsentAndroidBinding::ShouldAskForConsent() const {
    return Native().ShouldAskForConsent();
}

void PlayerConsentAndroidBinding::OnConsentResolved(PlayerConsentStatus status) {
    // An answer that nobody listens for is not kept for later subscribers; they can ask for the
    // current status instead.
    if (_onConsentResolved.HasSubscribers()) _onConsentResolved(status);
}

void PlayerConsentAndroidBinding::OnShouldAskForConsentUpdated(bool shouldAsk) {
    if (_onShouldAskForConsentUpdated.HasSubscribers()) _onShouldAskForConsentUpdated(shouldAsk);
}

// The binding is the last member, so both signals exist before it is made. Answers raised from
// these subscriptions on are passed to the service's own events.
PlayerConsent::PlayerConsent() : _binding(std::make_unique<PlayerConsentAndroidBinding>()) {
    _binding->OnConsentResolvedBindingAction().Subscribe([this](PlayerConsentStatus status) {
        if (_consentResolved.HasSubscribers()) _consentResolved(status);
    });
    _binding->OnShouldAskForConsentUpdatedBindingAction().Subscribe([this](bool shouldAsk) {
        if (_shouldAskForConsentUpdated.HasSubscribers()) _shouldAskForConsentUpdated(shouldAsk);
    });
}

PlayerConsent::~PlayerConsent() = default;

// Only makes `Instance` return the service. The vendor is bound in the constructor, so the calls
// below do not depend on this flag.
void PlayerConsent::Initialize() {
    _isInitialized = true;
}

void PlayerConsent::GrantConsent() {
    _binding->GrantConsent();
}

bool PlayerConsent::ShouldAskForConsent() const {
    return _binding->ShouldAskForConsent();
}

bool PlayerConsent::IsInRegulatedRegion() const {
    return _binding->IsInRegulatedRegion();
}

PlayerConsentStatus PlayerConsent::GetConsentStatus() const {
    return _binding->GetCurrentConsentStatus();
}

}  // namespace karvex::platform
