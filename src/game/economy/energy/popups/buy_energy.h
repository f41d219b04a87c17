#pragma once

#include <string>

#include "framework/ui/popups/popup_view.h"
#include "game/analytics/analytics_enums.h"

namespace karvex::store {
class BuyPanel;
class StoreEnergyPackData;
}  // namespace karvex::store

namespace karvex::subscriptions {
class SubscriptionAnalyticsHelper;
class SubscriptionInteractor;
}  // namespace karvex::subscriptions

namespace karvex {
class Label;
}

namespace karvex::economy {

class OutOfEnergyDialog;

/// The campaign's energy popup: wait, refill, watch a video or subscribe. `popups.GetPreloaded<BuyEnergy>()`.
class BuyEnergy : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void ShowBuyEnergy();
    /// Adds the wait for the selected mission's cost, and the first time an explanation.
    void ShowNotEnoughEnergy();
    /// It is up because a mission could not start.
    bool ShouldAutoStartMission() const;
    virtual void WatchVideo();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void AdjustCards();
    /// The video card, which the variants show or hide by their own rules.
    const Ref<SceneObject>& WatchVideoCard() const { return _watchVideoCard; }
    /// Shows the video button usable or not; the variants that pay otherwise show theirs through it too.
    void ShowVideoAvailable(bool isAvailable);
    /// Keeps the subscription card in step with the player's subscription while the popup is up.
    void RegisterSubscriptionOnChanged();
    subscriptions::SubscriptionInteractor& Subscription() const;
    /// Where the subscription card's offer says it was opened from.
    virtual analytics::SubscriptionSource SubscriptionAnalyticsSource() const;
    // The cards lay themselves out: a layout group places them whenever one shows or hides, in place of a table.

    Ref<Label> _labelTitle;
    Ref<SceneObject> _waitCard;
    Ref<store::BuyPanel> _energyCard;
    Ref<store::StoreEnergyPackData> _energy;
    Ref<store::StoreEnergyPackData> _energyAlwaysPaid;
    Ref<SceneObject> _watchVideoCard;
    Ref<SceneObject> _watchVideoButton;
    Ref<SceneObject> _watchVideoButtonOff;
    /// The video's reward on the button and on its inactive look; the variants that pay otherwise set them.
    Ref<Label> _watchVideoButtonOnRewardLabel;
    Ref<Label> _watchVideoButtonOffRewardLabel;
    Ref<SceneObject> _subscriptionCard;
    analytics::SubscriptionType _subscriptionType = analytics::SubscriptionType::NotSpecified;
    /// The card's, which the popup tells where it was opened from.
    Ref<subscriptions::SubscriptionAnalyticsHelper> _subscriptionAnalyticsHelper;
    bool _shouldAutoStartMission = false;
    /// This popup's, in the not-enough mode: its first showing explains energy.
    Ref<OutOfEnergyDialog> _outOfEnergyDialog;
    /// A video asked for and not yet ended, during which its button stays unusable.
    bool _videoInFlight = false;
    bool _notEnoughEnergy = false;

private:
    void ShowMode(bool notEnoughEnergy);
    /// The subscription card's button.
    void OpenSubscriptionOffer();
    void UpdateExtraCards();
    void OnUpdate() override;
    void OnEnergyChanged(int oldValue, int newValue);
};

}  // namespace karvex::economy
