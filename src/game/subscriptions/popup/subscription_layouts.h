#pragma once

#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Label;
class LayoutGroup;
}  // namespace karvex
namespace karvex::store {
class BuyPanel;
class StoreItemPackData;
}  // namespace karvex::store

namespace karvex::subscriptions {

class SubscriptionBenefitsLabelsUpdater;
class SubscriptionPopup;

/// A step of the subscription popup that shows products and keeps the one selected.
class SubscriptionBaseLayout : public Component {
public:
    static constexpr std::string_view colorPrice = "ff8f00";

    void Describe(Fields& fields) override;

    virtual Ref<store::StoreItemPackData> GetSubscriptionBuyable() const = 0;
    virtual void OnSubscriptionBoughtSuccessfully() {}

    /// On iOS the price in colour markup; elsewhere as it is.
    static std::string GetPriceColored(const std::string& price);
    /// The store's price of the product, or its expected one.
    static std::string PriceOf(const Ref<store::StoreItemPackData>& pack);
    void SubscriptionShown(const Ref<store::StoreItemPackData>& pack, int position = 0) const;
    void BuySubscription();
    /// The popup that owns the layout. It stands for the popup's property of the same name as its class, which C++
    /// would not let the type keep inside this class.
    SubscriptionPopup* Popup() const;
    /// Lays a title's grid out again after its text changed, when it is on screen.
    static void RepositionIfActive(const Ref<LayoutGroup>& grid);

    /// For an owner that listens for the main button; no layout raises it.
    Signal<> MainButtonClicked;

protected:
    Ref<SubscriptionPopup> _subscriptionPopup;
};

/// The one-tap layout: a row for each period, its price shown by a buy panel, and a tap buys it.
class SubscriptionAndroidLayout final : public SubscriptionBaseLayout {
public:
    void Describe(Fields& fields) override;

    Ref<store::StoreItemPackData> GetSubscriptionBuyable() const override { return _selectedIap; }
    void OnWeeklyClicked();
    void OnMonthlyClicked();
    void OnYearlyClicked();
    void SetupRewards();

private:
    void OnStart() override;
    void OnEnable() override;
    void Select(const Ref<store::StoreItemPackData>& pack);

    Ref<Button> _closeButton;
    Ref<store::StoreItemPackData> _weeklyIap;
    Ref<store::StoreItemPackData> _monthlyIap;
    Ref<store::StoreItemPackData> _yearlyIap;
    Ref<store::BuyPanel> _weeklyBuyPanel;
    Ref<store::BuyPanel> _monthlyBuyPanel;
    Ref<store::BuyPanel> _yearlyBuyPanel;
    Ref<SubscriptionBenefitsLabelsUpdater> _benefitLabels;
    Ref<store::StoreItemPackData> _selectedIap;
};

/// A label that states a buy panel's price and the days of Premium's free trial in one text. No template of ours
/// places it yet: our layouts write their price and free-day lines through their own price labels.
class SubscriptionPriceDaysLabel final : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateLabel();
    static int NSingleFreeTrialDays();

private:
    void OnCreate() override;
    void OnEnable() override { UpdateLabel(); }

    std::string _key;
    bool _upperCase = false;
    bool _hasFreeTrialDays = false;
    bool _hasPrice = false;
    // Price first unless a template says otherwise, the order of the price-and-days texts.
    bool _priceComesFirst = true;
    Ref<store::BuyPanel> _buyPanel;
    Ref<Label> _label;
};

/// The lines that list Premium's benefits with their present values.
class SubscriptionBenefitsLabelsUpdater final : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateExclusiveWeaponsLine();
    void UpdateFreeTrialWeaponLine();
    void UpdateExtraEnergyLine();
    void UpdateSoftCurrencyBonusLabel(double softBonus);

private:
    void OnEnable() override;
    void UpdateFasterUpgradesLine();

    Ref<Label> _exclusiveWeaponsLine;
    Ref<Label> _freeTrialWeaponLine;
    Ref<Label> _extraCoinsLine;
    Ref<Label> _extraEnergyLine;
    Ref<Label> _fasterUpgradesLine;
    Ref<SceneObject> _freeTrialWeaponLineObject;
    std::string _exclusiveWeaponsLineLabelKey = "SubsPopupExclusiveWeaponLine";
    std::string _freeTrialWeaponLineLabelKey = "SubsPopupInstantWeaponLine";
    std::string _extraCoinsLineLabelKey = "SubsPopupExtraCoinsLine";
    std::string _extraEnergyLineLabelKey = "SubsPopupExtraEnergyLine";
    std::string _fasterUpgradesLineLabelKey = "SubsPopupFasterUpgradesLine";
};

}  // namespace karvex::subscriptions
