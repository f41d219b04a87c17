#pragma once

#include <memory>
#include <string>

#include "engine/scene/scene_object.h"
#include "game/weapons/screens/info/weapon_params_info_input.h"

namespace karvex {
class Label;
}

namespace karvex::weapons {

/// The list of what the selected mission asks of a weapon: the player's own, unless it is given another. Its rows lie
/// in a layout group, not a grid with a sort of its own: they order themselves among their siblings
/// (`AbstractWeaponComparer::CompareAll`), and the group centres and places them, so there is no pivot to choose and
/// no scroll position to reset.
class WeaponInfoRecommended : public Component {
public:
    void Describe(Fields& fields) override;

    void SetWeaponInfoInput(std::shared_ptr<IWeaponParamsInfoInput> input);
    void UpdateUI();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnSelectedWeaponChanged();

    Ref<SceneObject> _hideWhenEmpty;
    Ref<Transform> _paramsRoot;
    Ref<SceneObject> _normalMissionObject;
    Ref<SceneObject> _repetitionMissionObject;
    Ref<SceneObject> _specialMissionObject;
    Ref<Label> _recommendedLabel;
    std::string _recommendedText;
    std::string _requiredText;

    std::shared_ptr<IWeaponParamsInfoInput> _input;
};

}  // namespace karvex::weapons
