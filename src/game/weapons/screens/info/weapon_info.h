#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "framework/ui/windows/window_view.h"
#include "game/weapons/screens/info/weapon_params_info_input.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::weapons {

class WeaponInfoRecommended;

/// One parameter as a bar: its value, what an upgrade would add, and how far it can go.
class WeaponInfoParam : public Component {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    void SetParams(const Params& current, const std::optional<Params>& upgraded, const std::optional<Params>& maxed);

private:
    /// `reach` is the furthest value that is shown with `current`.
    float FillOf(float value, float current, float reach) const;
    std::string TextOf(float value) const;

    Ref<Label> _parameterLabel;
    Ref<Label> _upgradeParamLabel;
    Ref<Image> _parameterProgress;
    Ref<Image> _upgradeParamProgress;
    Ref<Image> _maxedParamProgress;
    Param _paramType = Param::Damage;
    std::string _parameterText;
    std::string _parameterMaxedText;
    float _progressMinValue = 0;
    float _progressMaxValue = 1;
    Curve _progressCurve = Curve::Linear(0, 0, 1, 1);
};

/// The panel with a weapon's name and numbers, and on request what the selected mission asks of them.
class WeaponInfo : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void SetInfoInput(std::shared_ptr<IWeaponParamsInfoInput> input);
    void SetShowMissionRecommended(bool show);
    void UpdateView();

private:
    void OnEnable() override;

    Ref<Label> _weaponNameLabel;
    Ref<WeaponInfoRecommended> _recommended;
    std::vector<Ref<SceneObject>> _fireRateWidgets;

    std::shared_ptr<IWeaponParamsInfoInput> _input;
    bool _showMissionRecommended = false;
};

}  // namespace karvex::weapons
