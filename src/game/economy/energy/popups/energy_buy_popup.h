#pragma once

#include <string>

#include "base/function_ref.h"
#include "engine/math/color.h"
#include "framework/ui/popups/popup_view.h"
#include "game/analytics/analytics_enums.h"
#include "game/subscriptions/subscription_type.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::store {
class BuyPanel;
}

namespace karvex::economy {

class IEnergy;

struct WatchVideoCardInfo {
    bool Enabled = false;
    bool VideoAvailable = false;
    /// What the video pays; 0 stands for one unit of energy.
    int HardCurrency = 0;
    std::string AnalyticsVariationKind;
    Color EnergyColor;
};

/// The card that offers a rewarded video.
class EnergyBuyPopupWatchVideo : public Component {
public:
    using SetupInfo = WatchVideoCardInfo;

    Signal<const SetupInfo&> WatchVideoClicked;

    void Describe(Fields& fields) override;
    void Setup(const SetupInfo& info);
    void SetVideoAvailable(bool isAvailable);

private:
    void OnClicked() { WatchVideoClicked(SetupInfo(_info)); }

    Ref<Button> _button;
    Ref<Label> _amountText;
    Ref<Image> _rewardIcon;
    SetupInfo _info;
};

struct SubscribeCardInfo {
    bool Enabled = false;
    Color EnergyColor;
    subscriptions::SubscriptionType SubscriptionType = subscriptions::SubscriptionType::None;
    analytics::SubscriptionType AnalyticsSubscriptionType = analytics::SubscriptionType::NotSpecified;
    analytics::SubscriptionSource AnalyticsSubscriptionSource = analytics::SubscriptionSource::NotSpecified;
};

/// The card that offers the subscription which boosts the energy.
class EnergyBuyPopupSubscribe : public Component {
public:
    using SetupInfo = SubscribeCardInfo;

    Signal<const SetupInfo&> SubscribeClicked;

    void Describe(Fields& fields) override;
    void Setup(const SetupInfo& info);

private:
    void OnClicked() { SubscribeClicked(_info); }

    Ref<Image> _multiplayerEnergyIcon;
    SetupInfo _info;
};

/// Sells the refill of any energy. Its controller acts on its buttons.
class EnergyBuyPopup : public ui::PopupView {
public:
    Signal<> RefillClick;

    void Describe(Fields& fields) override;
    void Setup(IEnergy& energy, bool notEnoughEnergy);

    EnergyBuyPopupWatchVideo& WatchVideo() const { return *_watchVideoCard; }
    EnergyBuyPopupSubscribe& Subscribe() const { return *_subscribeCard; }
    /// It is never seen, and only runs the purchase.
    store::BuyPanel& BuyPanel() const { return *_buyPanel; }

protected:
    virtual std::string StyledTitle(const std::string& title) const { return title; }
    virtual void UpdateFreeRefills();
    /// Runs one step of a refresh.
    virtual void Attempt(std::string_view /*stepName*/, FunctionRef<void()> step) { step(); }

    Ref<Label> _title;
    Ref<Label> _freeRefillsText;
    Ref<IEnergy> _energy;

private:
    void OnUpdate() override { Refresh(); }
    void OnRefillClicked() { RefillClick(); }
    void Refresh();
    void UpdatePrice();

    Ref<Label> _refillAmountText;
    Ref<Image> _refillCurrencyIcon;
    Ref<Image> _multiplayerEnergyIcon;
    Ref<store::BuyPanel> _buyPanel;
    Ref<EnergyBuyPopupSubscribe> _subscribeCard;
    Ref<EnergyBuyPopupWatchVideo> _watchVideoCard;
};

/// The newer look of the same, which reports what goes wrong in its texts and stays usable. For the campaign's energy
/// it also shows the cross-promotion reward card, while a promoted app has a reward pending.
class EnergyBuyPopupRevamped : public EnergyBuyPopup {
public:
    void Describe(Fields& fields) override;

private:
    std::string StyledTitle(const std::string& title) const override;
    void UpdateFreeRefills() override;
    void Attempt(std::string_view stepName, FunctionRef<void()> step) override;

    Ref<SceneObject> _refillRoot;
    Ref<Label> _freeRefillsTimerText;
    Ref<SceneObject> _crossRewardCard;
};

}  // namespace karvex::economy
