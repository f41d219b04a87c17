#pragma once

#include <functional>

#include "engine/sdk/sdk.h"

namespace karvex::sdk {

/// The vendor's decision whether the player must consent to data collection. Locally no region's rules apply: the
/// status is "not applicable" until consent is granted.
class PlayerConsent {
public:
    /// Statuses are the vendor's numbers: 0 unknown, 1 not applicable, 2 granted, 3 not granted.
    struct Callbacks {
        std::function<void(bool shouldAsk)> onShouldAskForConsentUpdated;
        std::function<void(int status)> onConsentStatusUpdated;
        std::function<void(int status)> onConsentResolved;
    };

    virtual ~PlayerConsent() = default;

    virtual void Init(Callbacks callbacks) = 0;
    virtual void GrantConsent() = 0;
    virtual bool ShouldAskForConsent() const = 0;
    virtual bool IsInRegulatedRegion() const = 0;
    virtual int GetCurrentConsentStatus() const = 0;
};

}  // namespace karvex::sdk
