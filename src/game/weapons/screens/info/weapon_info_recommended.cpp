#include "game/weapons/screens/info/weapon_info_recommended.h"

#include "engine/widgets/label.h"
#include "framework/core/utils/component_extensions.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/info/weapon_comparers.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponInfoRecommended);

void WeaponInfoRecommended::Describe(Fields& fields) {
    fields("_hideWhenEmpty", _hideWhenEmpty);
    fields.Required("_paramsRoot", _paramsRoot);
    fields("_normalMissionObject", _normalMissionObject);
    fields("_repetitionMissionObject", _repetitionMissionObject);
    fields("_specialMissionObject", _specialMissionObject);
    fields("_recommendedLabel", _recommendedLabel);
    fields("_recommendedText", _recommendedText);
    fields("_requiredText", _requiredText);
}

void WeaponInfoRecommended::OnCreate() {
    App::User().SelectedWeaponChanged.Subscribe(this, &WeaponInfoRecommended::OnSelectedWeaponChanged);
    App::User().Inventory().ItemUpgradeChanged.Subscribe(this,
                                                         [this](core::ItemData& item, const std::string&, int, int) {
                                                             if (_input && _input->Weapon().Get() == &item) UpdateUI();
                                                         });
    App::OnSelectedLevelChanged().Subscribe(this, &WeaponInfoRecommended::UpdateUI);
}

// Drawn once: the rows' layout places them as soon as they change, so there is nothing to draw again a frame later.
void WeaponInfoRecommended::OnEnable() {
    if (!_input) _input = UpgradedParamsWeaponInfo::ForCurrentlySelectedWeapon();
    UpdateUI();
}

void WeaponInfoRecommended::OnSelectedWeaponChanged() {
    if (const auto input = _input) input->SetWeapon(App::User().SelectedWeapon());
    UpdateUI();
}

void WeaponInfoRecommended::SetWeaponInfoInput(std::shared_ptr<IWeaponParamsInfoInput> input) {
    _input = std::move(input);
    UpdateUI();
}

void WeaponInfoRecommended::UpdateUI() {
    if (!IsActiveAndEnabled()) return;
    const Ref<campaign::LevelData> level = App::SelectedLevel();
    core::SetActive(_normalMissionObject, level && level->IsPrimary());
    core::SetActive(_repetitionMissionObject, level && level->IsRepetition());
    core::SetActive(_specialMissionObject, level && level->LevelType() == campaign::LevelType::Special);
    if (!level || !_input || !_input->Weapon()) {
        core::SetActive(_hideWhenEmpty, false);
        return;
    }

    WeaponComparison comparison = WeaponComparison::ForSelectedLevel(*_input->Weapon());
    comparison.current = *_input->BaseParameters();
    comparison.upgraded = _input->ModifiedParameters();
    if (_recommendedLabel) _recommendedLabel->SetKey(comparison.required ? _requiredText : _recommendedText);
    core::SetActive(_hideWhenEmpty, AbstractWeaponComparer::CompareAll(*_paramsRoot, comparison));
}

}  // namespace karvex::weapons
