/*
 * Fills a confirmation popup with a weapon's name, its price and the hard currency that comes
 * back, and hands the player's choice to a callback. Show opens the popup, keeps the callback and
 * writes the labels. Both buttons end in Answer, which takes the callback out, calls it and closes
 * the popup.
 */
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_buy_confirmation.h"

#include "base/culture.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/performance_reward_offer.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardBuyConfirmation);

void PerformanceRewardBuyConfirmation::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("weaponLabel", _weaponLabel);
    fields.Required("hardCurrencyPrizeLabel", _hardCurrencyPrizeLabel);
    fields.Required("costLabel", _costLabel);
    fields.Method("OnConfirm", &PerformanceRewardBuyConfirmation::OnConfirm);
    fields.Method("OnCancel", &PerformanceRewardBuyConfirmation::OnCancel);
}

// A second call before an answer replaces the earlier callback, which then hears nothing.
void PerformanceRewardBuyConfirmation::Show(const std::string& title,
                                            const std::shared_ptr<PerformanceRewardOffer>& offer,
                                            std::function<void(bool)> result) {
    Show();
    _result = std::move(result);
    _titleLabel->SetText(ToUpper(title, Culture::Current()));
    // The purchase asks only with an offer; shown without one, the popup leaves the weapon's name and amounts at 0.
    const weapons::WeaponData* weapon = offer ? offer->WeaponData.Get() : nullptr;
    _weaponLabel->SetText(weapon ? weapon->Title() : std::string());
    // A weapon without a hard currency cost shows a price of 0, just as a missing weapon does.
    const int price = weapon ? weapon->HardCurrencyCost().value_or(0) : 0;
    _costLabel->SetText(core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(price)));
    // Read from the offer, not through the weapon, so an offer whose weapon is missing has an
    // empty name and a price of 0 but still shows its prize.
    const int prize = offer ? offer->RewardHardCurrency() : 0;
    _hardCurrencyPrizeLabel->SetText(core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(prize)));
}

void PerformanceRewardBuyConfirmation::Show(const std::shared_ptr<PerformanceRewardOffer>& offer,
                                            std::function<void(bool)> result) {
    Show(localization::Localization::Get("PerformanceRewardConfirmPurchase"), offer, std::move(result));
}

void PerformanceRewardBuyConfirmation::Answer(bool buy) {
    // Answered once; the back key or a second tap while it closes says nothing more.
    if (const auto result = std::exchange(_result, {})) result(buy);
    // The closing starts once the callback has returned. With no callback left, the tap only
    // closes the popup.
    Dismiss(false);
}

}  // namespace karvex::economy
