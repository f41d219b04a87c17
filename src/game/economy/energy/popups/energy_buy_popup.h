#pragma once

#include <string>

#include "base/function_ref.h"
#include "engine/math/color.h"
#include "engine/widgets/sprite.h"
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
class IBuyable;
}  // namespace karvex::store

namespace karvex::support {
class CrossRewardCardRevamped;
}

namespace karvex::ui {
class ViewScaleAnimation;
}

namespace karvex::economy {

class IEnergy;

/// The card that offers a rewarded video: a look for when one is ready, and one for when none is.
class EnergyBuyPopupWatchVideo : public Component {
public:
    struct SetupInfo {
        bool Enabled = false;
        bool VideoAvailable = false;
        /// What the video pays; 0 stands for one unit of energy.
        int HardCurrency = 0;
        std::string AnalyticsVariationKind;
        /// Whose energy a video that pays energy refills.
        Ref<IEnergy> RefillEnergy;
    };

    Signal<const SetupInfo&> WatchVideoClicked;

    void Describe(Fields& fields) override;
    void Setup(const SetupInfo& info);
    void SetVideoAvailable(bool isAvailable);

private:
    void OnCreate() override;
    void OnClicked() { WatchVideoClicked(SetupInfo(_info)); }

    Ref<Button> _button;
    Ref<Label> _buttonText;
    Color _disabledButtonTextColor = Color::Gray;
    Ref<SceneObject> _onObject;
    Ref<SceneObject> _offObject;
    Ref<Label> _onAmountText;
    Ref<Label> _offAmountText;
    Ref<Image> _rewardIconOn;
    Ref<Image> _rewardIconOff;
    Sprite _diamondIcon = "diamond";
    Sprite _energyIcon = "energy";
    SetupInfo _info;
};

/// The card that offers the subscription which boosts the energy.
class EnergyBuyPopupSubscribe : public Component {
public:
    struct SetupInfo {
        bool Enabled = false;
        Ref<IEnergy> Energy;
        subscriptions::SubscriptionType SubscriptionType = subscriptions::SubscriptionType::None;
        analytics::SubscriptionType AnalyticsSubscriptionType = analytics::SubscriptionType::NotSpecified;
        analytics::SubscriptionSource AnalyticsSubscriptionSource = analytics::SubscriptionSource::NotSpecified;
    };

    Signal<const SetupInfo&> SubscribeClicked;

    void Describe(Fields& fields) override;
    void Setup(const SetupInfo& info);

private:
    /// The first button of the card subscribes.
    void OnCreate() override;
    void OnClicked() { SubscribeClicked(SetupInfo(_info)); }

    Ref<Image> _multiplayerEnergyIcon;
    SetupInfo _info;
};

/// Sells the refill of any energy. Its controller acts on its buttons.
class EnergyBuyPopup : public ui::PopupView {
public:
    struct SetupInfo {
        Ref<store::IBuyable> Buyable;
        Ref<IEnergy> Energy;
        bool NotEnoughEnergy = false;
    };

    Signal<> RefillClick;

    void Describe(Fields& fields) override;
    void Setup(const SetupInfo& info);

    EnergyBuyPopupWatchVideo& WatchVideo() const { return *_watchVideoCard; }
    EnergyBuyPopupSubscribe& Subscribe() const { return *_subscribeCard; }
    /// It is never seen, and only runs the purchase.
    store::BuyPanel& BuyPanel() const { return *_buyPanel; }

protected:
    void OnCreate() override;
    virtual void OnCloseClicked() { Dismiss(); }
    virtual std::string StyledTitle(const std::string& title) const { return title; }
    virtual void UpdateFreeRefills();
    /// Runs one step of a refresh.
    virtual void Attempt(std::string_view /*stepName*/, FunctionRef<void()> step) { step(); }

    Ref<Label> _title;
    Ref<Button> _closeButton;
    Ref<Button> _refillButton;
    Ref<Label> _refillAmountText;
    Ref<Image> _refillPlaceholderIcon;
    Ref<Image> _refillSoftCurrencyIcon;
    Ref<Image> _refillHardCurrencyIcon;
    Ref<Image> _refillPvpCurrencyIcon;
    Ref<Image> _multiplayerEnergyIcon;
    /// The classic popup's line of free refills; the revamped popup has none, and counts them its own way.
    Ref<Label> _freeRefillsText;
    Ref<store::BuyPanel> _buyPanel;
    Ref<EnergyBuyPopupSubscribe> _subscribeCard;
    Ref<EnergyBuyPopupWatchVideo> _watchVideoCard;
    bool _isFree = false;
    Ref<IEnergy> _energy;
    Ref<store::IBuyable> _buyable;

private:
    void OnUpdate() override;
    void Refresh();
    void UpdatePrice();
};

/// The newer look of the same, which scales in and out, reports what goes wrong in its texts and stays usable. For the
/// campaign's energy it also shows the cross-promotion reward card, while a promoted app has a reward pending.
/// It derives from the classic popup rather than beside it from the popup base: it has the same widgets but one, the
/// same set-up and refresh, and the controller drives either through the same cards, buy panel and click event.
// Its layout has no transform of its own to rebuild: showing it settles the widget tree's layout at once.
class EnergyBuyPopupRevamped : public EnergyBuyPopup {
public:
    using EnergyBuyPopup::Show;

    void Describe(Fields& fields) override;
    void Show() override;
    void Dismiss(bool instant = false) override;

    support::CrossRewardCardRevamped& CrossReward() const { return *_crossRewardCardRevamped; }

private:
    void OnCloseClicked() override { Dismiss(false); }
    std::string StyledTitle(const std::string& title) const override;
    void UpdateFreeRefills() override;
    void Attempt(std::string_view stepName, FunctionRef<void()> step) override;

    Ref<SceneObject> _refillRoot;
    Ref<Label> _freeRefillsCounterText;
    Ref<Label> _freeRefillsTimerText;
    Ref<support::CrossRewardCardRevamped> _crossRewardCardRevamped;
    Ref<ui::ViewScaleAnimation> _showAnimation;
    Ref<ui::ViewScaleAnimation> _hideAnimation;
};

}  // namespace karvex::economy
