#pragma once

#include <string>

#include "base/ref.h"
#include "game/subscriptions/popup/subscription_layouts.h"

namespace karvex {
class Button;
class Label;
class Tweener;
}  // namespace karvex

namespace karvex::subscriptions {

/// A step that offers a week, a month and a year side by side: the week is chosen first, and one button buys the
/// choice.
class Subscription3ButtonsLayout : public SubscriptionBaseLayout {
public:
    void Describe(Fields& fields) override;

    Ref<store::StoreItemPackData> GetSubscriptionBuyable() const override { return _selectedIap; }
    virtual void UpdateTitle() = 0;
    /// Every member of the family writes the same buy labels, so the one body lives here; a member may still replace
    /// it.
    virtual void UpdateBuyButtonLabels();
    virtual void UpdateHeaderToWeeklyFreeTrial() = 0;
    virtual void UpdateHeaderToWeekly() = 0;
    virtual void UpdateHeaderToMonthly() = 0;
    virtual void UpdateHeaderToYearly() = 0;

    /// The days of the free trial of this layout's subscription.
    int NFreeTrialDays() const;
    /// The weekly product for that trial; without a trial while the test switch is on or missing.
    Ref<store::StoreItemPackData> WeeklyIap() const;
    /// The same choice among any four weekly products: without and with a trial, of three and of seven days.
    static Ref<store::StoreItemPackData> ChooseWeeklyIap(int freeTrialDays,
                                                         const Ref<store::StoreItemPackData>& weekly3Days,
                                                         const Ref<store::StoreItemPackData>& weeklyFreeTrial3Days,
                                                         const Ref<store::StoreItemPackData>& weekly7Days,
                                                         const Ref<store::StoreItemPackData>& weeklyFreeTrial7Days);
    void OnWeeklyClicked();
    void OnMonthlyClicked();
    void OnYearlyClicked();
    void UpdateUi();
    void UpdateLabels();
    void SetButtonsEnabled(bool enabled);
    static void SetButtonSpritesTo(Button* button, const std::string& spriteName);
    void OnTweenSequenceFinished() { SetButtonsEnabled(true); }

protected:
    void OnStart() override;
    void OnEnable() override { UpdateUi(); }

    std::string WeeklyPrice() const { return PriceOf(WeeklyIap()); }

    bool _isPremiumPlus = false;
    Ref<store::StoreItemPackData> _weekly3DaysIap;
    Ref<store::StoreItemPackData> _weeklyFreeTrial3DaysIap;
    Ref<store::StoreItemPackData> _weekly7DaysIap;
    Ref<store::StoreItemPackData> _weeklyFreeTrial7DaysIap;
    Ref<store::StoreItemPackData> _monthlyIap;
    Ref<store::StoreItemPackData> _yearlyIap;
    Ref<LayoutGroup> _titleGrid;
    Ref<Label> _titleFirstLine;
    Ref<Label> _titleSecondLine;
    Ref<Button> _closeButton;
    Ref<Button> _buyButton;
    Ref<Button> _weekButton;
    Ref<Button> _monthButton;
    Ref<Button> _yearButton;
    Ref<Tweener> _weekScaleTween;
    Ref<Tweener> _monthScaleTween;
    Ref<Tweener> _yearScaleTween;
    std::string _activeButtonTexture;
    std::string _inactiveButtonTexture;
    Ref<Label> _tryForFreeLabel;
    Ref<SceneObject> _weekFreeTrialLabels;
    Ref<SceneObject> _weekNoFreeTrialLabels;
    Ref<SceneObject> _monthLabels;
    Ref<SceneObject> _yearLabels;
    Ref<Label> _perWeekPriceLabel;
    Ref<Label> _perMonthPriceLabel;
    Ref<Label> _perYearPriceLabel;
    Ref<Tweener> _tweenSequencer;
    Ref<store::StoreItemPackData> _selectedIap;
    /// The scale tween of the button chosen last: none before the first choice.
    Ref<Tweener> _lastScaleTweenUsed;
    std::string _titleFirstLineKey = "FreeTrialFirstNDaysFree";
    std::string _titleSecondLineKey = "FreeTrialNoCommitment";
    std::string _tryForFreeLabelKey = "TryForFreeThenXPerWeek";
    std::string _perWeekPriceLabelKey = "SubscriptionWeeklyCostInfoNoFreeTrial";
    std::string _perMonthPriceLabelKey = "SubscriptionMonthlyCostInfoNoFreeTrial";
    std::string _perYearPriceLabelKey = "SubscriptionYearlyCostInfoNoFreeTrial";

private:
    enum class Option { Weekly, Monthly, Yearly };
    void Select(Option option);
};

/// The three options in a row, under a title that states the trial and then the chosen period's price.
class Subscription3ButtonsHorizontalLayout final : public Subscription3ButtonsLayout {
public:
    void UpdateTitle() override;
    void UpdateHeaderToWeeklyFreeTrial() override;
    void UpdateHeaderToWeekly() override;
    void UpdateHeaderToMonthly() override;
    void UpdateHeaderToYearly() override;

private:
    void Header(const char* periodKey, const std::string& priceKey, const std::string& price);
};

/// The three options in one step, under a title that sells the trial and then Premium itself.
class Subscription3ButtonsVerticalOneStepLayout final : public Subscription3ButtonsLayout {
public:
    void UpdateTitle() override;
    void UpdateHeaderToWeeklyFreeTrial() override;
    void UpdateHeaderToWeekly() override;
    void UpdateHeaderToMonthly() override;
    void UpdateHeaderToYearly() override;
};

}  // namespace karvex::subscriptions
