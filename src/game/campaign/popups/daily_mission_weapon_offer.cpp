/*
 * Fills the daily mission's weapon offer from the mission's result. The popup first lets
 * OneTimeOfferPopup set up the weapon, then switches on the one layout whose index equals the
 * result's tier and hands it the time, the discounts and the tier bounds. That layout only writes
 * them into the labels that Describe has bound.
 */
#include "game/campaign/popups/daily_mission_weapon_offer.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/campaign/daily/daily_mission.h"

namespace karvex::campaign {

using localization::Localization;

KARVEX_COMPONENT(DailyMissionPopupTimeLayout);
KARVEX_COMPONENT(DailyMissionWeaponOffer);

void DailyMissionPopupTimeLayout::Describe(Fields& fields) {
    fields.Required("_times", _times);
    fields.Required("_playerTime", _playerTime);
    fields.Required("_discounts", _discounts);
}

void DailyMissionPopupTimeLayout::SetInfo(float playerTime, const std::vector<int>& discounts, int minInterval,
                                          int maxInterval) {
    // Rounded down, so 12.9 is shown as 12.
    _playerTime->SetText(Localization::Format("DailyMissionPopUpPlayerTimeFormat", std::floor(playerTime)));
    // A template with fewer discount labels than configured tiers shows the discounts it has room for.
    for (std::size_t tier = 0; tier < std::min(discounts.size(), _discounts.size()); ++tier) {
        _discounts[tier]->SetText(Localization::Format("DailyMissionPopUpDiscountFormat", discounts[tier]));
    }
    // The player's time is the result's Timeleft, so the fastest tier has the larger bound. With
    // bounds 20 and 40 the labels get 40, then 20 and 40, then 20.
    _times[0]->SetText(Localization::Format("DailyMissionPopUpMaxTierFormat", maxInterval));
    _times[1]->SetText(Localization::Format("DailyMissionPopUpMidTierFormat", minInterval, maxInterval));
    _times[2]->SetText(Localization::Format("DailyMissionPopUpMinTierFormat", minInterval));
}

void DailyMissionWeaponOffer::Describe(Fields& fields) {
    OneTimeOfferPopup::Describe(fields);
    fields("_missionTime", _missionTime);
    fields.Required("layouts", _layouts);
}

void DailyMissionWeaponOffer::SetInfo(weapons::WeaponData& weapon, const std::string& title,
                                      const DailyMissionResult& result) {
    OneTimeOfferPopup::SetInfo(weapon);
    if (const Ref<Label>& label = TitleLabel()) label->SetText(title);
    for (int tier = 0; tier < std::ssize(_layouts); ++tier) {
        _layouts[tier]->GetSceneObject().SetActive(tier == result.Tier);
    }
    // A tier without a layout makes at() throw, after the loop has switched every layout off.
    _layouts.at(result.Tier)->SetInfo(result.Timeleft, result.Discounts, result.MinTier, result.MaxTier);
}

}  // namespace karvex::campaign
