#pragma once

#include "base/ref.h"
#include "game/economy/energy/popups/buy_energy.h"

namespace karvex::menus {
class GiftConfirmationPopup;
}
namespace karvex::store {
class CurrencyItemData;
}

namespace karvex::economy {

/// An energy popup whose video pays a diamond instead of energy, then thanks for it. The tournament's and the arena's
/// popups differ only in how they log the reward and which of the limiter's counts it takes.
class DiamondVideoBuyEnergy : public BuyEnergy {
public:
    void Describe(Fields& fields) override;
    void WatchVideo() override;

protected:
    void UpdateVideoCard();

    /// The currency variation's source, e.g. "PvpVideoWatched".
    virtual const char* VideoRewardSource() const = 0;
    /// The energy named in the video's reward analytics.
    virtual const char* VideoEnergyType() const = 0;
    /// Counts the paid video against this popup's own limit.
    virtual void CountWatchedVideo() = 0;

private:
    /// The campaign's popup follows the video's readiness every frame, because it stays up for the next video; this
    /// one closes after each video, and its card is updated only when it shows and after each video.
    void OnUpdate() override {}
    void ShowVideoButton(bool canWatch);
    void OnVideoEnded(bool watched);
    Ref<menus::GiftConfirmationPopup> GiftConfirmation() const;

    Ref<store::CurrencyItemData> _hardCurrencyData;
    Ref<menus::GiftConfirmationPopup> _giftConfirmationPopup;
};

}  // namespace karvex::economy
