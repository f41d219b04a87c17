#include "game/campaign/popups/daily_mission_weapon_popup.h"

#include <cstdlib>

#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/campaign/daily/daily_mission_data.h"
#include "game/store/popups/weapon_showcase.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::campaign {
namespace {

using localization::Localization;

constexpr int ContentVariants = 3;

}  // namespace

KARVEX_COMPONENT(DailyMissionWeaponPopup);

void DailyMissionWeaponPopup::Describe(Fields& fields) {
    MessagePopup::Describe(fields);
    fields.Required("_weaponName", _weaponName);
    fields.Required("_showcase", _showcase);
    fields.Method("OnClose", &DailyMissionWeaponPopup::OnClose);
}

void DailyMissionWeaponPopup::SetInfo(const DailyMissionData& dailyData, const Ref<weapons::WeaponData>& weapon) {
    // Without the absolute value a seed below 0, which only a mistaken asset has, would name a text that is not there.
    const int variant = std::abs(dailyData.RepetitionSeed() % ContentVariants) + 1;
    SetTexts(Localization::Format("DailyMissionPopupTitle", dailyData.NumberOfWins() + 1),
             Localization::Get("DailyMissionPopupContent" + std::to_string(variant)));
    _weapon = weapon;
}

void DailyMissionWeaponPopup::SetInfo(const std::string& title, const std::string& content) {
    SetTexts(Localization::Get(title), Localization::Get(content));
}

void DailyMissionWeaponPopup::OnLateEnable() {
    // Shown with only a title and a text (the form by keys), it has no weapon to name or turn.
    if (!_weapon) return;
    // The weapons' shared title-and-category form: in English the title, a blank and the category, while a language
    // may put the category first.
    _weaponName->SetText(_weapon->TitleWithCategory());
    // Asked for only while it is missing: a weapon already there is not marked as viewed again.
    if (!_weapon->IsReady()) _weapon->Request();
    _showcase->Show(*_weapon);
}

void DailyMissionWeaponPopup::OnClose() {
    if (!CanDismiss()) return;
    // Closed at once: its tweeners play as it opens, not backwards as it goes.
    Dismiss(true);
    PlaySound(_okSound);
}

}  // namespace karvex::campaign
