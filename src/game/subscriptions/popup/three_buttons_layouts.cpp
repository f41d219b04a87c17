/*
 * Offers a weekly, a monthly and a yearly subscription pack and keeps the buttons, label groups
 * and title in step with the one chosen. Enabling a layout runs UpdateUi, which writes the title
 * and prices and then picks the week; later clicks take the same path through Select. Select
 * stores the pack in _selectedIap, which GetSubscriptionBuyable hands out, and then calls one of
 * the UpdateHeaderTo methods. The horizontal and vertical classes supply the title wording through
 * those virtual methods. Where a tween sequencer is set, the option and buy buttons stay off until
 * it reports its end.
 */
#include "game/subscriptions/popup/three_buttons_layouts.h"

#include "base/format.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"

namespace karvex::subscriptions {
namespace {

using localization::Localization;

// The price lines and the week, month and year label groups are optional parts of a layout's template.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void ShowIfPresent(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A missing pack and a pack without an id both count as having no trial, so Select can pass its
// choice on unchecked.
bool HasFreeTrial(const Ref<store::StoreItemPackData>& pack) {
    const store::IapId* id = pack ? pack->IapId() : nullptr;
    return id && id->HasFreeTrial();
}

}  // namespace

KARVEX_COMPONENT(Subscription3ButtonsHorizontalLayout);
KARVEX_COMPONENT(Subscription3ButtonsVerticalOneStepLayout);

void Subscription3ButtonsLayout::Describe(Fields& fields) {
    SubscriptionBaseLayout::Describe(fields);
    fields("isPremiumPlus", _isPremiumPlus);
    fields("weekly3DaysIap", _weekly3DaysIap);
    fields("weeklyFreeTrial3DaysIap", _weeklyFreeTrial3DaysIap);
    fields("weekly7DaysIap", _weekly7DaysIap);
    fields("weeklyFreeTrial7DaysIap", _weeklyFreeTrial7DaysIap);
    fields("monthlyIap", _monthlyIap);
    fields("yearlyIap", _yearlyIap);
    fields("titleGrid", _titleGrid);
    // The title's first line and the four buttons below are dereferenced without a null check in
    // this class, so they have to stay Required.
    fields.Required("titleFirstLine", _titleFirstLine);
    fields("titleSecondLine", _titleSecondLine);
    fields("closeButton", _closeButton);
    fields.Required("buyButton", _buyButton);
    fields.Required("weekButton", _weekButton);
    fields.Required("monthButton", _monthButton);
    fields.Required("yearButton", _yearButton);
    fields("weekScaleTween", _weekScaleTween);
    fields("monthScaleTween", _monthScaleTween);
    fields("yearScaleTween", _yearScaleTween);
    fields("activeButtonTexture", _activeButtonTexture);
    fields("inactiveButtonTexture", _inactiveButtonTexture);
    fields("tryForFreeLabel", _tryForFreeLabel);
    fields("weekFreeTrialLabels", _weekFreeTrialLabels);
    fields("weekNoFreeTrialLabels", _weekNoFreeTrialLabels);
    fields("monthLabels", _monthLabels);
    fields("yearLabels", _yearLabels);
    fields("perWeekPriceLabel", _perWeekPriceLabel);
    fields("perMonthPriceLabel", _perMonthPriceLabel);
    fields("perYearPriceLabel", _perYearPriceLabel);
    fields("tweenSequencer", _tweenSequencer);
    fields("titleFirstLineKey", _titleFirstLineKey);
    fields("titleSecondLineKey", _titleSecondLineKey);
    fields("tryForFreeLabelKey", _tryForFreeLabelKey);
    fields("perWeekPriceLabelKey", _perWeekPriceLabelKey);
    fields("perMonthPriceLabelKey", _perMonthPriceLabelKey);
    fields("perYearPriceLabelKey", _perYearPriceLabelKey);
    fields.Method("OnWeeklyClicked", &Subscription3ButtonsLayout::OnWeeklyClicked);
    fields.Method("OnMonthlyClicked", &Subscription3ButtonsLayout::OnMonthlyClicked);
    fields.Method("OnYearlyClicked", &Subscription3ButtonsLayout::OnYearlyClicked);
    fields.Method("OnTweenSequenceFinished", &Subscription3ButtonsLayout::OnTweenSequenceFinished);
}

// The premium plus flag picks which configured trial length applies. The weekly pack, the buy
// labels and the titles take the number from here, so they agree on it.
int Subscription3ButtonsLayout::NFreeTrialDays() const {
    return _isPremiumPlus ? SubscriptionAbTestConfig::NmultiFreeTrialDays()
                          : SubscriptionAbTestConfig::NsingleFreeTrialDays();
}

Ref<store::StoreItemPackData> Subscription3ButtonsLayout::WeeklyIap() const {
    return ChooseWeeklyIap(NFreeTrialDays(), _weekly3DaysIap, _weeklyFreeTrial3DaysIap, _weekly7DaysIap,
                           _weeklyFreeTrial7DaysIap);
}

Ref<store::StoreItemPackData> Subscription3ButtonsLayout::ChooseWeeklyIap(
    int freeTrialDays, const Ref<store::StoreItemPackData>& weekly3Days,
    const Ref<store::StoreItemPackData>& weeklyFreeTrial3Days, const Ref<store::StoreItemPackData>& weekly7Days,
    const Ref<store::StoreItemPackData>& weeklyFreeTrial7Days) {
    // A missing record counts as the test being on, and the null check comes first so that
    // "Enabled" is read just from a record that exists.
    const JsonValue record = remoteconfig::RemoteConfig::Section("AppleTest");
    const bool testOn = record.IsNull() || record["Enabled"].AsBool();
    // With 7 days the switch decides between the two seven-day packs: on gives weekly7Days, off
    // gives weeklyFreeTrial7Days. A length other than 7 or 3, say 5, gives weeklyFreeTrial7Days
    // whatever the switch says.
    switch (freeTrialDays) {
        case 7: return testOn ? weekly7Days : weeklyFreeTrial7Days;
        case 3: return testOn ? weekly3Days : weeklyFreeTrial3Days;
        default: return weeklyFreeTrial7Days;
    }
}

void Subscription3ButtonsLayout::OnStart() {
    // Our popups carry one close button on their frame, bound to the popup itself, so a layout may author none.
    if (_closeButton) {
        _closeButton->Clicked.Subscribe(this, [this] {
            if (SubscriptionPopup* popup = Popup()) popup->CloseButtonClick();
        });
    }
    _weekButton->Clicked.Subscribe(this, &Subscription3ButtonsLayout::OnWeeklyClicked);
    _monthButton->Clicked.Subscribe(this, &Subscription3ButtonsLayout::OnMonthlyClicked);
    _yearButton->Clicked.Subscribe(this, &Subscription3ButtonsLayout::OnYearlyClicked);
    // The click passes no option along; what was chosen is held in _selectedIap.
    _buyButton->Clicked.Subscribe(this, [this] { BuySubscription(); });
    if (_tweenSequencer)
        _tweenSequencer->Finished.Subscribe(this, &Subscription3ButtonsLayout::OnTweenSequenceFinished);
}

// Runs on each enabling, so a month or year picked earlier gives way to the week again.
void Subscription3ButtonsLayout::UpdateUi() {
    if (_tweenSequencer) {
        // The buttons go off before the replay starts, because the sequence's end turns them on;
        // in the other order an entrance that ended at once would leave them off.
        SetButtonsEnabled(false);
        _tweenSequencer->Replay();
    } else {
        // Without an entrance nothing would end it and enable the buttons again.
        SetButtonsEnabled(true);
    }
    UpdateTitle();
    UpdateBuyButtonLabels();
    // Called directly, so it works while the buttons are off. It comes after UpdateTitle because
    // it replaces the first title line with the weekly header.
    OnWeeklyClicked();
}

void Subscription3ButtonsLayout::UpdateLabels() {
    UpdateTitle();
    UpdateBuyButtonLabels();
}

// The close button is left out, so this does not change whether it can be pressed during the
// entrance.
void Subscription3ButtonsLayout::SetButtonsEnabled(bool enabled) {
    for (const Ref<Button>& button : {_weekButton, _monthButton, _yearButton, _buyButton})
        button->SetInteractable(enabled);
}

void Subscription3ButtonsLayout::SetButtonSpritesTo(Button* button, const std::string& spriteName) {
    // A layout that names no textures keeps its buttons' authored sprites.
    if (!button || spriteName.empty()) return;
    // A button draws its own image in every state, so that image carries the normal, pressed and disabled sprites.
    if (const Ref<Image> image = button->GetComponent<Image>()) image->SetSprite(Sprite(spriteName));
}

// The prices come from the packs, not from the current choice, so a click on another option needs
// no rewrite here. The weekly price is coloured once for both labels that show it; the monthly and
// yearly prices go in plain.
void Subscription3ButtonsLayout::UpdateBuyButtonLabels() {
    const std::string weekly = GetPriceColored(WeeklyPrice());
    // The arguments are the days and then the price. The titles format this same key in that
    // order, so its text and those calls have to change together.
    SetText(_tryForFreeLabel, Localization::Format(_tryForFreeLabelKey, NFreeTrialDays(), weekly));
    SetText(_perWeekPriceLabel, Localization::Format(_perWeekPriceLabelKey, weekly));
    SetText(_perMonthPriceLabel, Localization::Format(_perMonthPriceLabelKey, PriceOf(_monthlyIap)));
    SetText(_perYearPriceLabel, Localization::Format(_perYearPriceLabelKey, PriceOf(_yearlyIap)));
}

void Subscription3ButtonsLayout::OnWeeklyClicked() {
    Select(Option::Weekly);
}

void Subscription3ButtonsLayout::OnMonthlyClicked() {
    Select(Option::Monthly);
}

void Subscription3ButtonsLayout::OnYearlyClicked() {
    Select(Option::Yearly);
}

void Subscription3ButtonsLayout::Select(Option option) {
    // The rows stand in the order of Option, since the option's number is the index: Yearly is 2
    // and takes the third row.
    const struct {
        Ref<Button> button;
        Ref<Tweener> tween;
    } choices[] = {{_weekButton, _weekScaleTween}, {_monthButton, _monthScaleTween}, {_yearButton, _yearScaleTween}};
    const auto& chosen = choices[static_cast<int>(option)];
    // Set before the label groups and header are chosen, because the trial check below reads it.
    _selectedIap = option == Option::Weekly ? WeeklyIap() : option == Option::Monthly ? _monthlyIap : _yearlyIap;
    for (const auto& choice : choices) {
        SetButtonSpritesTo(choice.button.Get(),
                           choice.button == chosen.button ? _activeButtonTexture : _inactiveButtonTexture);
    }
    // Reverse comes before forward so that choosing the same option twice ends with its tween
    // playing forward; swapped, the chosen button would end up reversed. A choice without a tween
    // stores null, and the next call then has nothing to reverse.
    if (_lastScaleTweenUsed) _lastScaleTweenUsed->PlayReverse();
    if (chosen.tween) chosen.tween->PlayForward();
    _lastScaleTweenUsed = chosen.tween;

    // The pack's own id decides, not the configured days. With 7 days and the test on, weekly7Days
    // is chosen; if its id reports no trial, the no-trial labels and the plain weekly header
    // appear.
    const bool weeklyTrial = option == Option::Weekly && HasFreeTrial(_selectedIap);
    ShowIfPresent(_weekFreeTrialLabels, weeklyTrial);
    ShowIfPresent(_weekNoFreeTrialLabels, option == Option::Weekly && !weeklyTrial);
    ShowIfPresent(_monthLabels, option == Option::Monthly);
    ShowIfPresent(_yearLabels, option == Option::Yearly);
    switch (option) {
        case Option::Weekly: weeklyTrial ? UpdateHeaderToWeeklyFreeTrial() : UpdateHeaderToWeekly(); break;
        case Option::Monthly: UpdateHeaderToMonthly(); break;
        case Option::Yearly: UpdateHeaderToYearly(); break;
    }
    // The grid is laid out after the header has changed, so that it works with the new text.
    RepositionIfActive(_titleGrid);
    // The position reported counts from 1: week 1, month 2, year 3. A choice without a pack is not
    // reported.
    if (_selectedIap) SubscriptionShown(_selectedIap, static_cast<int>(option) + 1);
}

void Subscription3ButtonsHorizontalLayout::UpdateTitle() {
    if (_titleSecondLine) {
        _titleFirstLine->SetText(Localization::Format(_titleFirstLineKey, NFreeTrialDays()));
        // Header puts the period and its price into the first label with a line break, so the
        // second is emptied to keep leftover text from standing beneath them.
        _titleSecondLine->SetText("");
    } else {
        _titleFirstLine->SetText(Localization::Format(_tryForFreeLabelKey, NFreeTrialDays(), WeeklyPrice()));
    }
}

void Subscription3ButtonsHorizontalLayout::UpdateHeaderToWeeklyFreeTrial() {
    _titleFirstLine->SetText(
        Localization::Format(_tryForFreeLabelKey, NFreeTrialDays(), GetPriceColored(WeeklyPrice())));
}

// The price text is formatted first and then inserted whole under the bold period name. For the
// month this gives the "SubscriptionMonthly" text in bold, a line break, and the monthly price
// text.
void Subscription3ButtonsHorizontalLayout::Header(const char* periodKey, const std::string& priceKey,
                                                  const std::string& price) {
    _titleFirstLine->SetText(
        Format("[b]{0}[/b]\n{1}", Localization::Get(periodKey), Localization::Format(priceKey, price)));
}

void Subscription3ButtonsHorizontalLayout::UpdateHeaderToWeekly() {
    Header("SubscriptionWeekly", _perWeekPriceLabelKey, WeeklyPrice());
}

void Subscription3ButtonsHorizontalLayout::UpdateHeaderToMonthly() {
    Header("SubscriptionMonthly", _perMonthPriceLabelKey, PriceOf(_monthlyIap));
}

void Subscription3ButtonsHorizontalLayout::UpdateHeaderToYearly() {
    Header("SubscriptionYearly", _perYearPriceLabelKey, PriceOf(_yearlyIap));
}

void Subscription3ButtonsVerticalOneStepLayout::UpdateTitle() {
    if (_titleSecondLine) {
        _titleFirstLine->SetText(Localization::Format(_titleFirstLineKey, NFreeTrialDays()));
        // The header methods below change the first line alone, so this text stays while the
        // player moves between the options.
        _titleSecondLine->SetText(Localization::Get(_titleSecondLineKey));
    } else {
        _titleFirstLine->SetText(Localization::Format(_tryForFreeLabelKey, NFreeTrialDays(), WeeklyPrice()));
    }
}

void Subscription3ButtonsVerticalOneStepLayout::UpdateHeaderToWeeklyFreeTrial() {
    _titleFirstLine->SetText(Localization::Format("FreeTrialNDaysFreeBenefits", NFreeTrialDays()));
}

// Without a trial the week shares its title with the month and the year; this title names no
// price, which is left to the price labels.
void Subscription3ButtonsVerticalOneStepLayout::UpdateHeaderToWeekly() {
    _titleFirstLine->SetText(Localization::Get("BecomePremiumUser"));
}

void Subscription3ButtonsVerticalOneStepLayout::UpdateHeaderToMonthly() {
    _titleFirstLine->SetText(Localization::Get("BecomePremiumUser"));
}

void Subscription3ButtonsVerticalOneStepLayout::UpdateHeaderToYearly() {
    _titleFirstLine->SetText(Localization::Get("BecomePremiumUser"));
}

}  // namespace karvex::subscriptions
