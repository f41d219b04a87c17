#pragma once

#include "game/menus/popups/message_popup.h"

namespace karvex::store {
class WeaponShowcase;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::campaign {

class DailyMissionData;

/// Shows the day's weapon beside a daily mission's briefing.
class DailyMissionWeaponPopup : public menus::MessagePopup {
public:
    void Describe(Fields& fields) override;
    void SetInfo(const DailyMissionData& dailyData, const Ref<weapons::WeaponData>& weapon);

private:
    void OnLateEnable() override;
    void OnClose();

    Ref<Label> _weaponName;
    Ref<store::WeaponShowcase> _showcase;
    Ref<weapons::WeaponData> _weapon;
};

}  // namespace karvex::campaign
