#pragma once

#include <memory>
#include <string>

#include "engine/scene/scene_object.h"
#include "game/weapons/screens/info/weapon_params_info_input.h"

namespace karvex {
class Grid;
class Label;
}  // namespace karvex

namespace karvex::weapons {

class AbstractWeaponComparer;

/// The list of what the selected mission asks of a weapon: the player's own, unless it is given another. Its rows lie
/// in a grid, most urgent first.
class WeaponInfoRecommended : public Component {
public:
    void Describe(Fields& fields) override;

    void SetWeaponInfoInput(std::shared_ptr<IWeaponParamsInfoInput> input);
    void UpdateUI();
    /// That of the rows' parent.
    Ref<Grid> GetGrid() const;
    /// Whether row `a` goes before row `b`: the higher status first, then the higher rank.
    static bool SortGrid(Transform& a, Transform& b);
    /// 2 for the tier row, 1 for a category row, 0 for any other.
    static int RankForComparer(const AbstractWeaponComparer* comparer);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnSelectedWeaponChanged();
    Transform& ParamsRoot() const;

    Ref<SceneObject> _hideWhenEmpty;
    Ref<Transform> _paramsRoot;
    Ref<SceneObject> _normalMissionObject;
    Ref<SceneObject> _repetitionMissionObject;
    Ref<SceneObject> _specialMissionObject;
    Ref<Label> _recommendedLabel;
    std::string _recommendedText;
    std::string _requiredText;
    /// Centres the rows while they fit across, and starts them at the left once they do not.
    bool _alignCenter = false;

    std::shared_ptr<IWeaponParamsInfoInput> _weaponParamsInfoInput;
};

}  // namespace karvex::weapons
