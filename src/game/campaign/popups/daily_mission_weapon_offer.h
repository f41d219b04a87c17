#pragma once

#include <array>
#include <vector>

#include "game/store/popups/one_time_offer_popup.h"

namespace karvex::campaign {

struct DailyMissionResult;

/// The three time tiers of a daily mission with their discounts, and the player's time.
class DailyMissionPopupTimeLayout : public Component {
public:
    void Describe(Fields& fields) override;
    void SetInfo(float playerTime, const std::vector<int>& discounts, int minInterval, int maxInterval);

private:
    /// Fastest tier first.
    std::array<Ref<Label>, 3> _times;
    Ref<Label> _playerTime;
    std::vector<Ref<Label>> _discounts;
};

/// Offers the daily mission's weapon, at the discount that the player's time has earned.
class DailyMissionWeaponOffer : public store::OneTimeOfferPopup {
public:
    void Describe(Fields& fields) override;
    void SetInfo(weapons::WeaponData& weapon, const std::string& title, const DailyMissionResult& result);

private:
    /// The mission's time, which the offer itself does not fill: the tier layouts show the player's time.
    Ref<Label> _missionTime;
    /// One for each tier, with that tier highlighted.
    std::vector<Ref<DailyMissionPopupTimeLayout>> _layouts;
};

}  // namespace karvex::campaign
