#include "game/weapons/screens/info/weapon_info.h"

#include <algorithm>
#include <utility>

#include "engine/content/content_check.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"
#include "framework/localization/localization.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/info/weapon_info_recommended.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponInfoParam);
KARVEX_COMPONENT(WeaponInfo);

using localization::Localization;

void WeaponInfoParam::Describe(Fields& fields) {
    fields.Required("_parameterLabel", _parameterLabel);
    fields.Required("_upgradeParamLabel", _upgradeParamLabel);
    fields.Required("_parameterProgress", _parameterProgress);
    fields.Required("_upgradeParamProgress", _upgradeParamProgress);
    fields.Required("_maxedParamProgress", _maxedParamProgress);
    fields("_paramType", _paramType);
    fields("_parameterText", _parameterText);
    fields("_parameterMaxedText", _parameterMaxedText);
    fields("_progressMinValue", _progressMinValue);
    fields("_progressMaxValue", _progressMaxValue);
    fields("_progressCurve", _progressCurve);
}

void WeaponInfoParam::CheckContent(ContentReport& report) {
    report.RequireText(_parameterText);
    report.RequireText(_parameterMaxedText);
}

float WeaponInfoParam::FillOf(float value) const {
    // The damage bar is linear over its own scale, and divided by its span; the others follow their curve.
    if (_paramType == Param::Damage) return (value - _progressMinValue) / (_progressMaxValue - _progressMinValue);
    return _progressCurve.Evaluate((value - _progressMinValue) / _progressMaxValue);
}

float WeaponInfoParam::ValueIn(const Params& params) const {
    return params.GetParamValue(_paramType).value_or(0);
}

void WeaponInfoParam::NormalizeDamageValues() {
    if (!_currentParams) return;
    const float current = ValueIn(*_currentParams);
    const float target = _upgradedParams ? ValueIn(*_upgradedParams) : _maxedParams ? ValueIn(*_maxedParams) : current;
    // Damage has no ceiling, so its bar spans ten times the gain on show, and starts fuller for a stronger weapon.
    const float span = 10 * std::max(target - current, 1.0F);
    _progressMinValue = current - (current + 1000) * span / 5600;
    _progressMaxValue = _progressMinValue + span;
}

std::string WeaponInfoParam::TextOf(float value) const {
    return Localization::Format(_parameterText, value);
}

void WeaponInfoParam::SetParams(std::optional<Params> current, std::optional<Params> upgraded,
                                std::optional<Params> maxed) {
    _currentParams = std::move(current);
    _upgradedParams = std::move(upgraded);
    _maxedParams = std::move(maxed);
    if (_paramType == Param::Damage) NormalizeDamageValues();
    UpdateUI();
}

void WeaponInfoParam::UpdateUI() {
    if (!_currentParams) return;
    const float now = ValueIn(*_currentParams);
    const float currentFill = FillOf(now);
    _parameterLabel->SetText(TextOf(now));
    _parameterProgress->SetValue(currentFill);

    if (_maxedParams) {
        const float most = ValueIn(*_maxedParams);
        _parameterLabel->SetText(Localization::Format(_parameterMaxedText, _parameterLabel->Text(), TextOf(most)));
        if (most == now) {
            SetNoMaxed();
        } else {
            _maxedParamProgress->SetValue(FillOf(most));
        }
    } else {
        SetNoMaxed();
    }

    if (!_upgradedParams || ValueIn(*_upgradedParams) == now) {
        SetNoUpgrade();
        return;
    }
    // The difference in the value's own format: its text, not the code, says whether it carries a sign.
    _upgradeParamLabel->SetText(TextOf(ValueIn(_currentParams->DifferenceTo(*_upgradedParams))));
    _upgradeParamLabel->GetSceneObject().SetActive(true);
    const float upgradeFill = FillOf(ValueIn(*_upgradedParams));
    // Less is better: the shorter value fills the bar in front, the longer one the bar behind it.
    if (WeaponData::ParamLessIsBetter(_paramType)) {
        _parameterProgress->SetValue(upgradeFill);
        _upgradeParamProgress->SetValue(currentFill);
    } else {
        _upgradeParamProgress->SetValue(upgradeFill);
    }
}

void WeaponInfoParam::SetNoMaxed() {
    _maxedParamProgress->SetValue(0);
}

void WeaponInfoParam::SetNoUpgrade() {
    _upgradeParamLabel->GetSceneObject().SetActive(false);
    _upgradeParamProgress->SetValue(0);
}

void WeaponInfo::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_weaponNameLabel", _weaponNameLabel);
    fields.Required("_recommended", _recommended);
    fields("recommendedPlayTween", _recommendedPlayTween);
    fields.Required("weaponInfoParam", _weaponInfoParam);
    fields("fireRateWidget", _fireRateWidget);
    fields("parametersWidget", _parametersWidget);
    fields("_showMaxUpgrades", _showMaxUpgrades);
    fields.Required("_sheet", _sheet);
    fields("_closeUpCorner", _closeUpCorner);
}

void WeaponInfo::OnEnable() {
    WindowView::OnEnable();
    UpdateView();
}

// A panel that is destroyed leaves no handler on its source: a signal drops those of an owner that is gone.
void WeaponInfo::SetInfoInput(std::shared_ptr<IWeaponParamsInfoInput> input) {
    _paramsInfoInput->ParametersChanged().UnsubscribeAll(this);
    // The panel always has a source: handed none, it takes the empty one, as it has before any is set.
    _paramsInfoInput = input ? std::move(input) : std::make_shared<NullWeaponParamsInfoInput>();
    _paramsInfoInput->ParametersChanged().Subscribe(this, &WeaponInfo::UpdateView);
    UpdateView();
}

void WeaponInfo::SetShowMissionRecommended(bool show) {
    if (std::exchange(_showMissionRecommended, show) != show) UpdateView();
}

void WeaponInfo::SetCloseUp(const std::string& partName) {
    if (std::exchange(_closeUpPart, partName) == partName) return;
    PlaceSheet();
    UpdateView();
}

bool WeaponInfo::IsChangedByCloseUpPart(Param param) const {
    const WeaponData* weapon = _paramsInfoInput->Weapon().Get();
    // With no weapon shown, or a close-up of a part that this weapon lacks, no row is hidden.
    const Ref<UpgradablePart> part = weapon ? weapon->GetPartUpgrade(_closeUpPart) : nullptr;
    if (!part) return true;
    const auto valueOf = [param](const Params& params) { return params.GetParamValue(param).value_or(0); };
    const float now = valueOf(weapon->GetUpgradedParamsForPart(_closeUpPart, 0));
    return valueOf(weapon->GetUpgradedParamsForPart(_closeUpPart, 1)) != now ||
           valueOf(weapon->GetUpgradedParamsForPart(_closeUpPart, -part->Level())) != now;
}

void WeaponInfo::PlaceSheet() {
    if (IsCloseUp()) {
        if (!_openPlacement) {
            _openPlacement =
                Placement{_sheet->AnchorMin(), _sheet->AnchorMax(), _sheet->Pivot(), _sheet->AnchoredPosition()};
        }
        _sheet->SetAnchors({0, 0}, {0, 0});
        _sheet->SetPivot({0, 0});
        _sheet->SetAnchoredPosition(_closeUpCorner);
    } else if (_openPlacement) {
        _sheet->SetAnchors(_openPlacement->anchorMin, _openPlacement->anchorMax);
        _sheet->SetPivot(_openPlacement->pivot);
        _sheet->SetAnchoredPosition(_openPlacement->position);
        _openPlacement.reset();
    }
}

bool WeaponInfo::IsFireRateEnabled() {
    return ArsenalScreenConfig::Get().ShowFireRate();
}

void WeaponInfo::UpdateView() {
    _recommended->SetWeaponInfoInput(_paramsInfoInput);
    PlayRecommendedTween();
    if (const Ref<WeaponData> weapon = _paramsInfoInput->Weapon()) _weaponNameLabel->SetText(weapon->Title());
    UpdateParametersLayout();
    UpdateWeaponInfoParams();
}

void WeaponInfo::PlayRecommendedTween() {
    SceneObject& block = _recommended->GetSceneObject();
    // A panel laid out without the tween shows and hides the block at once.
    if (!_recommendedPlayTween) {
        block.SetActive(_showMissionRecommended);
        return;
    }
    // Played back to its start the block is out of sight, and goes so that nothing under it is covered.
    _recommendedPlayTween->Finished.UnsubscribeAll(this);
    _recommendedPlayTween->Finished.Subscribe(this, [this, &block] {
        if (!_recommendedPlayTween->IsForward()) block.SetActive(false);
    });
    if (_showMissionRecommended) block.SetActive(true);
    if (block.ActiveInHierarchy()) _recommendedPlayTween->Play(_showMissionRecommended);
}

void WeaponInfo::UpdateParametersLayout() {
    // The sheet's rows, cells and separators stand in layout groups, which share their height among the active
    // children: hiding the fire-rate row, its cell and its separator takes them out of the layout, and showing them
    // puts them back, with no cell to add or separator to clone, and no grid to measure again.
    const bool showsFireRate = IsFireRateEnabled();
    for (const Ref<SceneObject>& widget : _fireRateWidget) widget->SetActive(showsFireRate);
    for (const Ref<WeaponInfoParam>& row : _weaponInfoParam) {
        const bool isFireRate = std::ranges::any_of(
            _fireRateWidget, [&](const Ref<SceneObject>& widget) { return widget.Get() == &row->GetSceneObject(); });
        row->GetSceneObject().SetActive((!isFireRate || showsFireRate) &&
                                        (!IsCloseUp() || IsChangedByCloseUpPart(row->Type())));
    }
}

void WeaponInfo::UpdateWeaponInfoParams() {
    const std::optional<Params> current = _paramsInfoInput->BaseParameters();
    const std::optional<Params> upgraded = _paramsInfoInput->ModifiedParameters();
    const std::optional<Params> maxed = _paramsInfoInput->MaxedOutParameters();
    // A hidden row keeps what it showed; it is filled again when the layout shows it. Without current numbers (no
    // weapon) each row keeps what it showed.
    for (const Ref<WeaponInfoParam>& row : _weaponInfoParam) {
        if (row->GetSceneObject().ActiveInHierarchy()) row->SetParams(current, upgraded, maxed);
    }
}

}  // namespace karvex::weapons
