#pragma once

#include "game/menus/popups/message_popup.h"

namespace karvex::weapons {
class WeaponData;
class WeaponShowcase;
}  // namespace karvex::weapons

namespace karvex::campaign {

class DailyMissionData;

/// Shows the day's weapon beside a daily mission's briefing.
class DailyMissionWeaponPopup : public menus::MessagePopup {
public:
    void Describe(Fields& fields) override;
    void SetInfo(const DailyMissionData& dailyData, const Ref<weapons::WeaponData>& weapon);

private:
    void OnClose();

    Ref<Label> _weaponName;
    Ref<weapons::WeaponShowcase> _showcase;
};

}  // namespace karvex::campaign
