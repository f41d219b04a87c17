#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "framework/ui/windows/window_view.h"
#include "game/weapons/screens/info/weapon_params_info_input.h"

namespace karvex {
class Tweener;
class Label;
class Widget;
class ProgressBar;
class RectTransform;
}  // namespace karvex

namespace karvex::weapons {

class WeaponInfoRecommended;

/// One parameter as a bar: its value, what an upgrade would add, and how far it can go.
class WeaponInfoParam : public Component {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// Keeps the sets and draws the row with them; the damage row first fits its scale to them.
    void SetParams(std::optional<Params> current, std::optional<Params> upgraded, std::optional<Params> maxed);
    Param Type() const { return _paramType; }
    /// Draws the row from the sets it keeps; without current ones it stays as it is.
    void UpdateUI();
    /// The damage row's scale, from the current damage and the furthest one that is shown with it.
    void NormalizeDamageValues();
    /// The fully upgraded bar is empty.
    void SetNoMaxed();
    /// No change of an upgrade is shown: its text hidden, its bar empty.
    void SetNoUpgrade();

private:
    float FillOf(float value) const;
    std::string TextOf(float value) const;
    float ValueIn(const Params& params) const;

    Ref<Label> _parameterLabel;
    Ref<Label> _upgradeParamLabel;
    Ref<ProgressBar> _parameterProgress;
    Ref<ProgressBar> _upgradeParamProgress;
    Ref<ProgressBar> _maxedParamProgress;
    Param _paramType = Param::Level;
    std::string _parameterText;
    std::string _parameterMaxedText;
    float _progressMinValue = 0;
    float _progressMaxValue = 0;
    /// A row whose layout gives no curve fills its bar linearly: the layouts give one only where the fill bends.
    Curve _progressCurve = Curve::Linear(0, 0, 1, 1);

    std::optional<Params> _currentParams;
    std::optional<Params> _upgradedParams;
    std::optional<Params> _maxedParams;
};

/// The panel with a weapon's name and numbers, and on request what the selected mission asks of them.
class WeaponInfo : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void SetInfoInput(std::shared_ptr<IWeaponParamsInfoInput> input);
    void SetShowMissionRecommended(bool show);
    /// While the viewer closes in on a part, the sheet keeps to the corner above the parts and shows only the
    /// numbers that the part changes, so that it hides neither the part nor the barrel. An empty name ends it.
    void SetCloseUp(const std::string& partName);
    bool IsCloseUp() const { return !_closeUpPart.empty(); }
    void UpdateView();
    /// Whether the panels show the fire rate.
    static bool IsFireRateEnabled();
    /// Shows the rows that apply: the fire rate only where it is enabled, and during a close-up only those of the part.
    void UpdateParametersLayout();
    void UpdateWeaponInfoParams();

private:
    struct Placement {
        Vector2 anchorMin;
        Vector2 anchorMax;
        Vector2 pivot;
        Vector2 position;
    };

    void OnEnable() override;
    void PlayRecommendedTween();
    void PlaceSheet();
    /// Whether the close-up's part changes the parameter, by its next level or by those it has.
    bool IsChangedByCloseUpPart(Param param) const;

    Ref<Label> _weaponNameLabel;
    Ref<WeaponInfoRecommended> _recommended;
    /// Brings the recommendation block in, and played back takes it out.
    Ref<Tweener> _recommendedPlayTween;
    /// The parameter rows.
    std::vector<Ref<WeaponInfoParam>> _weaponInfoParam;
    std::vector<Ref<SceneObject>> _fireRateWidget;
    // Authored with the panel, and read by none of its updates: the sheet's widget, and whether it shows maxima, which
    // its source decides.
    Ref<Widget> _parametersWidget;

    std::shared_ptr<IWeaponParamsInfoInput> _paramsInfoInput = std::make_shared<NullWeaponParamsInfoInput>();
    bool _showMissionRecommended = false;
    bool _showMaxUpgrades = false;

    Ref<RectTransform> _sheet;
    /// The sheet's lower left corner during a close-up, from the screen's.
    Vector2 _closeUpCorner{24, 172};
    std::optional<Placement> _openPlacement;
    std::string _closeUpPart;
};

}  // namespace karvex::weapons
