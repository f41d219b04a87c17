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

/// Shows the day's weapon beside a daily mission's briefing. Its title, text, sounds and minimum time on screen are
/// those of the shared message popup, which it extends with the weapon.
///
/// The weapon turns on the showcase, which builds its model on a turntable of its own and films it into the popup's
/// picture: our canvas draws no models among its widgets. So the popup keeps no slot for the model, no camera and no
/// model animation; the showcase waits for the weapon's content and swings the model in. The tweeners of the popup's
/// children are played by the window base each time it shows, once the popup is switched on: so its open sound and its
/// hold on closing, which the message popup starts as it is switched on, begin in the same frame just before them.
class DailyMissionWeaponPopup : public menus::MessagePopup {
public:
    void Describe(Fields& fields) override;
    void SetInfo(const DailyMissionData& dailyData, const Ref<weapons::WeaponData>& weapon);
    /// The title and the text, by their keys.
    void SetInfo(const std::string& title, const std::string& content);
    /// The close button's action: nothing until the popup may be dismissed.
    void OnClose();

private:
    void OnLateEnable() override;

    Ref<Label> _weaponName;
    Ref<store::WeaponShowcase> _showcase;
    Ref<weapons::WeaponData> _weapon;
};

}  // namespace karvex::campaign
