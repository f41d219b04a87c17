#include <utility>

#include "engine/sdk/local_services.h"
#include "engine/sdk/player_consent.h"

namespace karvex::sdk {
namespace {

constexpr int NotApplicable = 1;
constexpr int Granted = 2;

class LocalPlayerConsent : public PlayerConsent {
public:
    void Init(Callbacks callbacks) override { _callbacks = std::move(callbacks); }

    void GrantConsent() override {
        _status = Granted;
        if (_callbacks.onConsentStatusUpdated) _callbacks.onConsentStatusUpdated(_status);
        if (_callbacks.onConsentResolved) _callbacks.onConsentResolved(_status);
    }

    bool ShouldAskForConsent() const override { return false; }
    bool IsInRegulatedRegion() const override { return false; }
    int GetCurrentConsentStatus() const override { return _status; }

private:
    Callbacks _callbacks;
    int _status = NotApplicable;
};

}  // namespace

template <>
std::unique_ptr<PlayerConsent> MakeLocal() {
    return std::make_unique<LocalPlayerConsent>();
}

}  // namespace karvex::sdk
